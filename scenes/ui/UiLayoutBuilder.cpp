/*
 * Turns a UI layout into engine objects. build_ui_layout takes the canvases in order, and for each
 * one Builder walks down the widget tree: it makes the object, lets UiScripts add scripts to it,
 * hooks up button handlers, builds the children and lastly ties the widget to a script's field.
 * Scripts are looked up by class name at the moment they are needed, so each has to be in
 * UiScripts before a handler or binding that names it is reached.
 */
#include "scenes/ui/UiLayoutBuilder.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "scenes/data/DataReader.h"

#include <stdexcept>

namespace busway {

namespace {

class Builder {
public:
    Builder(bw::Engine& engine, const UiLayout& layout, UiScripts& scripts)
        : kit_(engine), layout_(layout), scripts_(scripts) {}

    bw::Object& build(const UiWidget& widget, bw::Object* parent, const std::string& path) {
        bw::Object& object = make(widget, parent);
        object.set_active(widget.active);
        // Must come before the handlers below: a maker may add the very script that this button,
        // or a button further down, calls by name.
        scripts_.made(path, object);
        if (bw::Button* button = object.get<bw::Button>()) {
            for (const UiHandler& click : widget.on_click) button->add_on_click(handler(click));
            if (widget.on_pointer_down) button->add_on_pointer_down(handler(*widget.on_pointer_down));
            if (widget.on_pointer_up) button->add_on_pointer_up(handler(*widget.on_pointer_up));
            button->set_role(widget.role);
        }
        for (const UiWidget& child : widget.children) build(child, &object, path + "/" + child.name);
        // Binding waits for the children, so it can name a script that was added to a descendant.
        // One added to a later sibling is not known yet, and script() would throw.
        if (widget.bind) bind(widget, object);
        return object;
    }

private:
    // Only a canvas does without a parent. The other kinds dereference it, so a widget at the top
    // of the layout, built with nullptr, has to be a canvas.
    bw::Object& make(const UiWidget& widget, bw::Object* parent) {
        switch (widget.kind) {
            case UiKind::canvas:
                return kit_.canvas(widget.name, widget.sort_order);
            case UiKind::panel:
                return kit_.panel(*parent, widget.name, widget.place, widget.colour);
            case UiKind::label:
                return kit_.label(*parent, widget.name, widget.place, widget.text, widget.colour).object();
            case UiKind::image: {
                bw::Image& image = kit_.image(*parent, widget.name, widget.place, widget.colour);
                image.set_fill_method(widget.fill);
                return image.object();
            }
            case UiKind::button:
                return kit_.button(*parent, widget.name, widget.place, widget.text, widget.colour).object();
            case UiKind::slider:
                return kit_.slider(*parent, widget.name, widget.place, widget.value).object();
        }
        throw std::logic_error("a widget of no kind");
    }

    bw::Behaviour& script(const std::string& name) const {
        bw::Behaviour* found = scripts_.find(name);
        if (found == nullptr) {
            throw std::logic_error(layout_.file().string() + " names " + name + ", which its builder was not given");
        }
        return *found;
    }

    bw::ButtonHandler handler(const UiHandler& handler) const {
        return bw::ButtonHandler{bw::Ref<bw::Behaviour>(script(handler.script)), handler.method, handler.arg};
    }

    void bind(const UiWidget& widget, bw::Object& object) const {
        bw::Behaviour& target = script(widget.bind->script);
        const bw::ScriptType::Field* field = target.script_type().find_field(widget.bind->field);
        // An unknown field and an object that the field refuses both end as a DataError, because
        // the layout's data is wrong.
        if (field == nullptr || !field->bind(target, object)) {
            throw DataError(layout_.file().string() + ": " + widget.entry + ".bind: expected a widget with what " +
                            widget.bind->script + "." + widget.bind->field + " wants, found a " +
                            std::string(kind_name(widget.kind)));
        }
    }

    UiKit kit_;
    const UiLayout& layout_;
    UiScripts& scripts_;
};

}  // namespace

bw::Object& UiBuilt::at(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (bw::Object* canvas : canvases) {
        if (canvas->name() != path.substr(0, slash)) continue;
        // For "Hud/Top/Score" the canvas is "Hud" and the rest, "Top/Score", is searched below it;
        // a path without a slash means the canvas itself. A miss goes on to the next canvas, which
        // may have the same name.
        bw::Object* found = slash == std::string_view::npos ? canvas : canvas->find_path(path.substr(slash + 1));
        if (found != nullptr) return *found;
    }
    throw std::logic_error("the layout built no " + std::string(path));
}

UiBuilt build_ui_layout(bw::Engine& engine, const UiLayout& layout, UiScripts& scripts) {
    Builder builder(engine, layout, scripts);
    UiBuilt built;
    for (const UiWidget& canvas : layout.widgets())
        built.canvases.push_back(&builder.build(canvas, nullptr, canvas.name));
    // Checked after the last canvas, since a path given to add_on may lie in any of them.
    scripts.require_all_made();
    return built;
}

}  // namespace busway
