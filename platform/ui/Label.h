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

    /// Red, green, blue, alpha in 0..1.
    glm::vec4 colour() const { return colour_; }
    void set_colour(glm::vec4 colour) { colour_ = colour; }

private:
    std::string text_;
    glm::vec4 colour_{1.0f};
};

}  // namespace bw
