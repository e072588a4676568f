#pragma once

#include "app/render/RenderStats.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bw {

/// Frame times and what the GPU was asked to do: a rolling view for the F3 overlay, and the whole
/// run's figures for `--frame-stats`.
class FrameStats {
public:
    /// Records one frame: `busy_seconds` from the frame's start to its picture being handed over
    /// (the frame-rate cap's sleep left out).
    void add(double busy_seconds, const RenderStats& render);

    /// Mean busy time of the last second's worth of frames, milliseconds.
    double recent_milliseconds() const;
    /// Lines for the overlay.
    std::string overlay_text() const;
    /// The run's frames as JSON: count, mean, median and 95th percentile busy milliseconds, the most
    /// draw calls and triangles of a frame and the mean of each.
    std::string summary_json() const;
    /// Writes `summary_json()`; the problem, or an empty text.
    std::string write_summary(const std::filesystem::path& file) const;

private:
    std::vector<double> busy_;
    std::vector<RenderStats> render_;
    RenderStats last_;
};

}  // namespace bw
