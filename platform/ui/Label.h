#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace bw {

/// A line (or lines) of text on the screen. Every change of text outside scene building is traced
/// as `label` {path, text}, so a headless run shows what the player would read.
class Label : public Component {
public:
    /// What the label shows; lines split at '\n'.
    const std::string& text() const { return text_; }
    /// Sets the text; traces it when it differs from the old one and no scene is being built.
    void set_text(std::string text);

    /// The whole of a text being typed out into the label, or empty. While the label shows the
    /// start of it, it is laid out as the whole will be, so no word moves as the rest comes.
    const std::string& layout_text() const { return layout_text_; }
    void set_layout_text(std::string whole) { layout_text_ = std::move(whole); }

    /// Red, green, blue, alpha in 0..1.
    glm::vec4 colour() const { return colour_; }
    void set_colour(glm::vec4 colour) { colour_ = colour; }

private:
    std::string text_;
    std::string layout_text_;
    glm::vec4 colour_{1.0f};
};

}  // namespace bw
