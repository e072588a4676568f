#pragma once

#include "platform/ui/ButtonRole.h"
#include "platform/ui/Image.h"
#include "scenes/prefabs/UiKit.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {
class ScriptType;
}  // namespace bw

namespace busway {

/// The widgets a layout file can hold.
enum class UiKind { canvas, panel, label, image, button, slider };

/// "canvas", "panel", ... as the files spell them.
std::string_view kind_name(UiKind kind);

/// A declared field of a script class that a widget's object is bound to.
struct UiBinding {
    std::string script;  ///< the class's script name
    std::string field;   ///< a field the class declares
};

/// A declared method of a script class that a button event calls.
struct UiHandler {
    std::string script;      ///< the class's script name
    std::string method;      ///< a method the class declares
    std::optional<int> arg;  ///< set exactly when the method takes an integer
};

/// One widget as its layout file describes it, its repeats already laid out as separate copies.
struct UiWidget {
    UiKind kind = UiKind::panel;
    std::string name;   ///< unique among its siblings; the names from its canvas make its path
    std::string entry;  ///< where it stands in the file ("widgets[0].children[3]"), for refusals
    Place place = fill_parent();         ///< on its parent; without a size it covers the parent
    glm::vec4 colour{1.0f};              ///< an image's tint, a label's text, a button's face
    std::string text;                    ///< a label's text, a button's caption
    float value = 0.0f;                  ///< a slider's, 0..1
    bw::FillMethod fill = bw::FillMethod::none;  ///< how an image shows a partial fill
    bool active = true;                  ///< false: hidden until a script shows it
    std::optional<UiBinding> bind;       ///< the field its object is bound to
    std::vector<UiHandler> on_click;     ///< a button's click handlers, run in this order
    std::optional<UiHandler> on_pointer_down;  ///< one handler each for the finger's touch and lift
    std::optional<UiHandler> on_pointer_up;
    bw::ButtonRole role = bw::ButtonRole::none;  ///< what a button stands for, for the keys that find it
    int sort_order = 0;                  ///< a canvas's place among the others: higher is drawn over lower
    std::vector<UiWidget> children;      ///< built after it, in this order
};

/// What a layout may name beyond its own colours: the script classes it binds to and calls, and
/// the colours the game's code gives (gauge colours its scripts switch between, for one).
struct UiVocabulary {
    std::vector<const bw::ScriptType*> scripts;             ///< the classes, by their script names
    std::map<std::string, glm::vec4, std::less<>> colours;  ///< by name, red, green, blue, alpha in 0..1
};

/// A widget tree read from a layout file (`assets/ui/<name>.json`), checked against the scripts
/// it names, ready to be built any number of times.
class UiLayout {
public:
    /// Reads `file`; anything the layout cannot mean is a DataError naming the file, the entry and
    /// the field.
    static UiLayout load(const std::filesystem::path& file, const UiVocabulary& vocabulary);

    const std::filesystem::path& file() const { return file_; }
    /// The top widgets, each a canvas, in the order they are built.
    const std::vector<UiWidget>& widgets() const { return widgets_; }

    /// The widget at `path` (names from a top widget, joined by '/'), nullptr when there is none.
    const UiWidget* find(std::string_view path) const;
    /// The widget at `path`, which the game's code reaches for `why`; a missing one or one of
    /// another kind than `kinds` is a DataError.
    const UiWidget& require(std::string_view path, std::initializer_list<UiKind> kinds, std::string_view why) const;

private:
    std::filesystem::path file_;
    std::vector<UiWidget> widgets_;
};

}  // namespace busway
