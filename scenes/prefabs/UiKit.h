#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/ButtonRole.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace bw {

class Button;
class Image;
class Label;
class Slider;

/// Where a widget sits on its parent: anchors in 0..1 of the parent, a pixel offset and size
/// (laid out for 1280×720 and kept by the anchors at other sizes).
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f, 40.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

/// A place stretched over the whole parent.
Place fill_parent();

/// Builds widgets for the scenes' canvases.
class UiKit {
public:
    explicit UiKit(Engine& engine) : engine_(engine) {}

    Object& canvas(const std::string& name);
    Object& panel(Object& parent, const std::string& name, const Place& place, glm::vec4 colour, bool shown = true);
    Label& label(Object& parent, const std::string& name, const Place& place, const std::string& text,
                 glm::vec4 colour = {1, 1, 1, 1});
    Image& image(Object& parent, const std::string& name, const Place& place, glm::vec4 colour);
    Slider& slider(Object& parent, const std::string& name, const Place& place, float value);
    /// A button with a caption whose click reaches `method` of `target`.
    Button& button(Object& parent, const std::string& name, const Place& place, const std::string& caption,
                   Behaviour& target, const std::string& method, std::optional<int> arg = std::nullopt);
    /// The same with no argument, standing for `role` (the keys that press it find it by that).
    Button& button(Object& parent, const std::string& name, const Place& place, const std::string& caption,
                   Behaviour& target, const std::string& method, ButtonRole role);
    /// A button that reports its pointer going down and up (held controls, horns).
    Button& hold_button(Object& parent, const std::string& name, const Place& place, const std::string& caption,
                        Behaviour& target, const std::string& down, const std::string& up,
                        ButtonRole role = ButtonRole::none);

private:
    Object& widget(Object& parent, const std::string& name, const Place& place);
    Engine& engine_;
};

/// Binds `object` to the script field `field` by the name the script declares; a field the script
/// does not declare, or an object without the component the field wants, is a fault in the scene's
/// code and throws std::logic_error naming both.
void bind_field(Behaviour& script, std::string_view field, Object& object);

}  // namespace bw
