#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace bw {

/// How an image shows a partial fill amount.
enum class FillMethod {
    none,        ///< always drawn whole
    horizontal,  ///< filled from the left edge
    radial,      ///< filled as a clockwise sweep from the top
};

/// A coloured picture on the screen that can show part of itself, as gauges and loading bars do.
class Image : public Component {
public:
    /// Red, green, blue, alpha in 0..1.
    glm::vec4 colour() const { return colour_; }
    void set_colour(glm::vec4 colour) { colour_ = colour; }

    /// The shown part, 0..1.
    float fill_amount() const { return fill_amount_; }
    /// Clamped to 0..1; a value that is not a number counts as 0. Each change of the fill in whole
    /// hundredths is traced as `fill` {path, value}, so gauges can be followed in a run's trace.
    void set_fill_amount(float amount);

    /// How a fill below 1 is drawn.
    FillMethod fill_method() const { return fill_method_; }
    void set_fill_method(FillMethod method) { fill_method_ = method; }

private:
    glm::vec4 colour_{1.0f};
    float fill_amount_ = 1.0f;
    FillMethod fill_method_ = FillMethod::none;
};

}  // namespace bw
