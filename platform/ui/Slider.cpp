/*
 * Sends changes of range and value alike through `store`, which clamps and reports only a real
 * change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace bw {

void Slider::set_range(float min, float max) {
    min_ = min;
    max_ = std::max(min, max);
    // Narrowing the range can move the value and so run the handler: 5 in 0..10 becomes 3 in 0..3.
    store(value_);
}

void Slider::set_value(float value) { store(value); }

float Slider::normalized_value() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::store(float value) {
    const float clamped = std::isnan(value) ? min_ : std::clamp(value, min_, max_);
    if (clamped == value_) return;
    // Stored before the call, so a handler that reads `value()` sees the new one.
    value_ = clamped;
    if (on_change_) on_change_(value_);
}

}  // namespace bw
