/*
 * Holds the scripts a layout may name and the makers that add more while it is built. The builder
 * calls made for each widget, which moves a maker's script into the list that find searches, and
 * calls require_all_made at the end to catch paths that never came up.
 */
#include "scenes/ui/UiScripts.h"

#include "platform/core/Behaviour.h"

#include <stdexcept>

namespace busway {

UiScripts& UiScripts::add(bw::Behaviour& script) {
    // A layout names a class, not an object: two of one class would leave the choice to chance.
    if (find(script.script_type().name) != nullptr) {
        throw std::logic_error("a layout is given two " + script.script_type().name + " scripts");
    }
    scripts_.push_back(&script);
    return *this;
}

UiScripts& UiScripts::add_on(std::string path, Maker make) {
    makers_.push_back({std::move(path), std::move(make)});
    return *this;
}

bw::Behaviour* UiScripts::find(std::string_view name) const {
    for (bw::Behaviour* script : scripts_) {
        if (script->script_type().name == name) return script;
    }
    return nullptr;
}

void UiScripts::made(std::string_view path, bw::Object& widget) {
    for (Pending& maker : makers_) {
        // The loop runs on after a match, so several makers may share a path, provided their
        // scripts differ in class.
        if (maker.path != path) continue;
        add(maker.make(widget));
        maker.done = true;
    }
}

void UiScripts::require_all_made() const {
    for (const Pending& maker : makers_) {
        if (!maker.done)
            throw std::logic_error("a script was to be added to " + maker.path + ", which the layout lacks");
    }
}

}  // namespace busway
