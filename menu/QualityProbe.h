#pragma once

#include "platform/settings/Settings.h"

#include <optional>
#include <vector>

namespace busway {

/// Picks a graphics quality from the real frame times a window reaches at the quality it draws at.
/// The first frames (a scene's load, the driver building its shaders) are left out; over the
/// window of time after them, the median frame time decides: well under the frame budget goes one
/// step up, over it one step down, in between keeps the quality measured. One measurement tells
/// nothing about qualities further away, so it never moves more than a step.
class QualityProbe {
public:
    /// Real seconds at the start whose frames are not counted.
    static constexpr double warm_up_seconds = 0.5;
    /// Real seconds of frames measured after the warm-up.
    static constexpr double measure_seconds = 1.5;
    /// The frame budget, seconds: slower than 30 frames a second, driving feels sluggish.
    static constexpr double budget_seconds = 1.0 / 30;
    /// A median at or under this, seconds (50 frames a second), leaves room for a richer picture.
    static constexpr double fast_seconds = 0.020;

    /// Starts a probe of the window drawing at `measured`.
    explicit QualityProbe(bw::GraphicsQuality measured) : measured_(measured) {}

    /// Adds one frame of `real_seconds`; true once enough time has been measured to pick.
    bool add_frame(double real_seconds);
    /// The median of the frames counted, seconds, once `add_frame` returned true.
    std::optional<double> median_seconds() const;
    /// The quality picked, once `add_frame` returned true.
    std::optional<bw::GraphicsQuality> picked() const;
    /// The quality for a median frame time of `median_seconds` measured at `measured`.
    static bw::GraphicsQuality pick(bw::GraphicsQuality measured, double median_seconds);

private:
    bw::GraphicsQuality measured_;
    double elapsed_ = 0.0;
    std::vector<double> frames_;
};

}  // namespace busway
