#include "scenes/prefabs/UiKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <stdexcept>

namespace bw {

namespace {
constexpr glm::vec4 button_colour{0.12f, 0.45f, 0.85f, 0.95f};
}

Place fill_parent() { return Place{{0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}}; }

Object& UiKit::canvas(const std::string& name) {
    Object& root = engine_.create(name);
    RectTransform& rect = root.add<RectTransform>();
    rect.set_anchors({0, 0}, {1, 1});
    rect.set_size({0, 0});
    return root;
}

Object& UiKit::widget(Object& parent, const std::string& name, const Place& place) {
    Object& object = engine_.create(name, &parent);
    RectTransform& rect = object.add<RectTransform>();
    if (place.size == glm::vec2(0.0f)) {
        rect.set_anchors({0, 0}, {1, 1});
    } else {
        rect.set_anchors(place.anchor, place.anchor);
    }
    rect.set_pivot(place.pivot);
    rect.set_anchored_position(place.offset);
    rect.set_size(place.size);
    return object;
}

Object& UiKit::panel(Object& parent, const std::string& name, const Place& place, glm::vec4 colour, bool shown) {
    Object& object = widget(parent, name, place);
    object.add<Image>().set_colour(colour);
    object.set_active(shown);
    return object;
}

Label& UiKit::label(Object& parent, const std::string& name, const Place& place, const std::string& text,
                    glm::vec4 colour) {
    Label& label = widget(parent, name, place).add<Label>();
    label.set_text(text);
    label.set_colour(colour);
    return label;
}

Image& UiKit::image(Object& parent, const std::string& name, const Place& place, glm::vec4 colour) {
    Image& image = widget(parent, name, place).add<Image>();
    image.set_colour(colour);
    return image;
}

Slider& UiKit::slider(Object& parent, const std::string& name, const Place& place, float value) {
    Slider& slider = widget(parent, name, place).add<Slider>();
    slider.set_range(0.0f, 1.0f);
    slider.set_value(value);
    return slider;
}

Button& UiKit::button(Object& parent, const std::string& name, const Place& place, const std::string& caption,
                      Behaviour& target, const std::string& method, std::optional<int> arg) {
    Object& object = widget(parent, name, place);
    object.add<Image>().set_colour(button_colour);
    Button& button = object.add<Button>();
    button.add_on_click(ButtonHandler{Ref<Behaviour>(target), method, arg});
    label(object, "Caption", fill_parent(), caption);
    return button;
}

Button& UiKit::button(Object& parent, const std::string& name, const Place& place, const std::string& caption,
                      Behaviour& target, const std::string& method, ButtonRole role) {
    Button& made = button(parent, name, place, caption, target, method);
    made.set_role(role);
    return made;
}

Button& UiKit::hold_button(Object& parent, const std::string& name, const Place& place, const std::string& caption,
                           Behaviour& target, const std::string& down, const std::string& up, ButtonRole role) {
    Object& object = widget(parent, name, place);
    object.add<Image>().set_colour(button_colour);
    Button& button = object.add<Button>();
    button.add_on_pointer_down(ButtonHandler{Ref<Behaviour>(target), down, std::nullopt});
    button.add_on_pointer_up(ButtonHandler{Ref<Behaviour>(target), up, std::nullopt});
    button.set_role(role);
    label(object, "Caption", fill_parent(), caption);
    return button;
}

void bind_field(Behaviour& script, std::string_view field, Object& object) {
    const ScriptType& type = script.script_type();
    const ScriptType::Field* entry = type.find_field(field);
    if (entry == nullptr) throw std::logic_error(type.name + " declares no field " + std::string(field));
    if (!entry->bind(script, object)) {
        throw std::logic_error(object.path() + " lacks the component that " + type.name + "." + std::string(field) +
                               " wants");
    }
}

}  // namespace bw
