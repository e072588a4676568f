/*
 * Keeps every frame's busy time and render counts for the whole run and reports them in two ways.
 * The overlay uses the latest counts and a mean over recent frames, while the JSON summary goes
 * through the full history. Both vectors grow by one entry per `add`, so their memory grows with
 * the length of the run.
 */
#include "app/window/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace bw {

namespace {
constexpr std::size_t recent_frames = 60;

// Takes its own copy of the values because sorting must not disturb the time order that
// `recent_milliseconds` relies on.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cast rounds to the nearest rank, with no interpolation. For four
    // values, share 0.95 gives 2.85 + 0.5, index 3, and share 0.5 gives 1.5 + 0.5, index 2, the
    // upper of the two middle values.
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
}  // namespace

void FrameStats::add(double busy_seconds, const RenderStats& render) {
    busy_.push_back(busy_seconds * 1000.0);
    render_.push_back(render);
    last_ = render;
}

double FrameStats::recent_milliseconds() const {
    if (busy_.empty()) return 0.0;
    // Early in a run there are fewer than 60 frames, so the mean covers just those recorded so
    // far.
    const std::size_t count = std::min(recent_frames, busy_.size());
    return std::accumulate(busy_.end() - static_cast<std::ptrdiff_t>(count), busy_.end(), 0.0) /
           static_cast<double>(count);
}

std::string FrameStats::overlay_text() const {
    char text[160];
    std::snprintf(text, sizeof text, "%.2f ms  |  %zu draw calls  |  %zu triangles  |  %zu instances",
                  recent_milliseconds(), last_.draw_calls, last_.triangles, last_.instances);
    return text;
}

std::string FrameStats::summary_json() const {
    const std::size_t frames = busy_.size();
    std::size_t most_calls = 0;
    std::size_t most_triangles = 0;
    double calls = 0.0;
    double triangles = 0.0;
    for (const RenderStats& frame : render_) {
        most_calls = std::max(most_calls, frame.draw_calls);
        most_triangles = std::max(most_triangles, frame.triangles);
        calls += static_cast<double>(frame.draw_calls);
        triangles += static_cast<double>(frame.triangles);
    }
    // A run without frames divides by 1 instead of 0, so its means come out as 0 in the JSON.
    const double count = static_cast<double>(std::max<std::size_t>(frames, 1));
    const double mean = std::accumulate(busy_.begin(), busy_.end(), 0.0) / count;
    char text[400];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%zu,\"mean_ms\":%.3f,\"median_ms\":%.3f,\"p95_ms\":%.3f,\"draw_calls_max\":%zu,"
                  "\"draw_calls_mean\":%.1f,\"triangles_max\":%zu,\"triangles_mean\":%.0f}\n",
                  frames, mean, percentile(busy_, 0.5), percentile(busy_, 0.95), most_calls, calls / count,
                  most_triangles, triangles / count);
    return text;
}

std::string FrameStats::write_summary(const std::filesystem::path& file) const {
    // Truncating replaces the figures of an earlier run instead of appending a second JSON object.
    std::ofstream out(file, std::ios::trunc);
    if (!out) return "cannot write the frame statistics to " + file.string();
    out << summary_json();
    return {};
}

}  // namespace bw
