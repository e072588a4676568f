#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace bw {

/// A value within a range that the player drags, or a script moves (gauges, stat bars, volume).
class Slider : public Component {
public:
    /// The range's ends; 0..1 unless set.
    float min() const { return min_; }
    float max() const { return max_; }
    /// Sets the range (a `max` below `min` is raised to `min`) and pulls the value into it.
    void set_range(float min, float max);

    /// The current value, always within the range.
    float value() const { return value_; }
    /// Clamped to the range; a value that is not a number goes to `min`. The change handler runs
    /// when the stored value changes.
    void set_value(float value);
    /// Where the value sits in the range, 0..1 (0 for an empty range), for drawing the handle.
    float normalized_value() const;

    /// Called with the new value after each change; empty for none.
    void set_on_change(std::function<void(float)> handler) { on_change_ = std::move(handler); }

private:
    void store(float value);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    std::function<void(float)> on_change_;
};

}  // namespace bw
