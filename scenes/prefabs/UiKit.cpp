/*
 * Creates the interface objects that scenes are put together from, and wires objects into script
 * fields by name. Except for the canvas, every element goes through `widget`, which creates the
 * object under its parent and applies the layout, after which the caller adds what it draws or
 * handles. `bind_field` stands apart from the interface and serves other builders too, such as
 * those for traffic.
 */
#include "scenes/prefabs/UiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <stdexcept>

namespace busway {

// Anchors at opposite corners with a zero size make the rectangle match its parent, whatever size
// that has.
Place fill_parent() { return Place{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, glm::vec2(1.0f)}; }

bw::Object& UiKit::canvas(const std::string& name, int sort_order) {
    bw::Object& root = engine_.create(name);
    root.add<bw::Canvas>().set_sort_order(sort_order);
    bw::RectTransform& rect = root.add<bw::RectTransform>();
    rect.set_anchors({0, 0}, {1, 1});
    rect.set_size({0, 0});
    return root;
}

bw::Object& UiKit::widget(bw::Object& parent, const std::string& name, const Place& place) {
    bw::Object& object = engine_.create(name, &parent);
    bw::RectTransform& rect = object.add<bw::RectTransform>();
    // Without an `anchor_max` both anchors coincide, so the element hangs on a single point and
    // `size` is its full extent.
    rect.set_anchors(place.anchor, place.anchor_max.value_or(place.anchor));
    rect.set_pivot(place.pivot);
    rect.set_anchored_position(place.offset);
    rect.set_size(place.size);
    return object;
}

bw::Object& UiKit::panel(bw::Object& parent, const std::string& name, const Place& place, glm::vec4 colour) {
    bw::Object& object = widget(parent, name, place);
    object.add<bw::Image>().set_colour(colour);
    return object;
}

bw::Label& UiKit::label(bw::Object& parent, const std::string& name, const Place& place, const std::string& text,
                        glm::vec4 colour) {
    bw::Label& label = widget(parent, name, place).add<bw::Label>();
    label.set_text(text);
    label.set_colour(colour);
    return label;
}

bw::Image& UiKit::image(bw::Object& parent, const std::string& name, const Place& place, glm::vec4 colour) {
    bw::Image& image = widget(parent, name, place).add<bw::Image>();
    image.set_colour(colour);
    return image;
}

bw::Slider& UiKit::slider(bw::Object& parent, const std::string& name, const Place& place, float value) {
    bw::Slider& slider = widget(parent, name, place).add<bw::Slider>();
    // The range is fixed, so callers scale their own quantity to a share from 0 to 1 and back.
    slider.set_range(0.0f, 1.0f);
    slider.set_value(value);
    return slider;
}

bw::Button& UiKit::button(bw::Object& parent, const std::string& name, const Place& place, const std::string& caption,
                          glm::vec4 colour) {
    bw::Object& object = widget(parent, name, place);
    // `colour` tints this background only; the caption is a child label that fills the button and
    // keeps the default label colour.
    object.add<bw::Image>().set_colour(colour);
    bw::Button& button = object.add<bw::Button>();
    label(object, "Caption", fill_parent(), caption);
    return button;
}

// Looks the field up in the script's type and lets that entry do the binding. A misspelt name, or
// an object without the component the field wants, throws std::logic_error while the scene is
// being built, so a field renamed in a script must be renamed in its builders too. For example,
// the car builder binds "tyre1" to "tyre4" by composed names that a search for the full name won't
// find.
void bind_field(bw::Behaviour& script, std::string_view field, bw::Object& object) {
    const bw::ScriptType& type = script.script_type();
    const bw::ScriptType::Field* entry = type.find_field(field);
    if (entry == nullptr) throw std::logic_error(type.name + " declares no field " + std::string(field));
    if (!entry->bind(script, object)) {
        throw std::logic_error(object.path() + " lacks the component that " + type.name + "." + std::string(field) +
                               " wants");
    }
}

}  // namespace busway
