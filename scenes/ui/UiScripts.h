#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {
class Behaviour;
class Object;
}  // namespace bw

namespace busway {

/// The scripts that a layout's bindings and buttons reach while it is built, one per class, found
/// by the class's script name.
class UiScripts {
public:
    /// Adds a script to the widget it is handed and returns it.
    using Maker = std::function<bw::Behaviour&(bw::Object&)>;

    /// `script`, which lives outside the layout, is reached by its class's name.
    UiScripts& add(bw::Behaviour& script);
    /// When the widget at `path` (names from its canvas, joined by '/') has been made, `make` adds a
    /// script to it before its children are made, so that their buttons reach that script.
    UiScripts& add_on(std::string path, Maker make);

    /// The script of the class named `name` given so far; nullptr when there is none.
    bw::Behaviour* find(std::string_view name) const;
    /// Runs the maker for `path` on `widget`, when there is one, and adds what it made.
    void made(std::string_view path, bw::Object& widget);
    /// Throws std::logic_error naming a path given to `add_on` that no widget was made at.
    void require_all_made() const;

private:
    struct Pending {
        std::string path;
        Maker make;
        bool done = false;
    };
    std::vector<bw::Behaviour*> scripts_;
    std::vector<Pending> makers_;
};

}  // namespace busway
