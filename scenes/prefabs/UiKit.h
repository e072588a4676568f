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
}  // namespace bw

namespace busway {

/// Where a widget sits on its parent: anchors in 0..1 of the parent, a pixel offset and size
/// (laid out for 1280×720 and kept by the anchors at other sizes).
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};  ///< the anchors' bottom-left corner, or their one point
    glm::vec2 offset{0.0f};        ///< pixels from the anchors to the pivot
    glm::vec2 size{100.0f, 40.0f}; ///< pixels; on a stretched axis, added to the anchors' span
    glm::vec2 pivot{0.5f, 0.5f};   ///< fractions of the widget's own size
    /// The anchors' top-right corner for a widget that stretches with its parent on each axis where
    /// it differs from `anchor`; none for a widget of a fixed size at `anchor`.
    std::optional<glm::vec2> anchor_max;
};

/// A place stretched over the whole parent.
Place fill_parent();

/// Builds widgets for the scenes' canvases. Colours are red, green, blue, alpha in 0..1.
class UiKit {
public:
    /// The face of a button that is given no other.
    static constexpr glm::vec4 button_colour{0.12f, 0.45f, 0.85f, 0.95f};

    explicit UiKit(bw::Engine& engine) : engine_(engine) {}

    /// A root that spans the whole screen, drawn among the other canvases by `sort_order`.
    bw::Object& canvas(const std::string& name, int sort_order = 0);
    /// A coloured rectangle, often holding other widgets.
    bw::Object& panel(bw::Object& parent, const std::string& name, const Place& place, glm::vec4 colour);
    /// Text in white unless told otherwise.
    bw::Label& label(bw::Object& parent, const std::string& name, const Place& place, const std::string& text,
                     glm::vec4 colour = {1, 1, 1, 1});
    /// A coloured picture that can show a partial fill.
    bw::Image& image(bw::Object& parent, const std::string& name, const Place& place, glm::vec4 colour);
    /// A slider over 0..1 at `value`.
    bw::Slider& slider(bw::Object& parent, const std::string& name, const Place& place, float value);
    /// A button with a caption over its face and no handlers yet.
    bw::Button& button(bw::Object& parent, const std::string& name, const Place& place, const std::string& caption,
                       glm::vec4 colour = button_colour);

private:
    bw::Object& widget(bw::Object& parent, const std::string& name, const Place& place);
    bw::Engine& engine_;
};

/// Binds `object` to the script field `field` by the name the script declares; a field the script
/// does not declare, or an object without the component the field wants, is a fault in the scene's
/// code and throws std::logic_error naming both.
void bind_field(bw::Behaviour& script, std::string_view field, bw::Object& object);

}  // namespace busway
