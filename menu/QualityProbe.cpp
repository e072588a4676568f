#include "menu/QualityProbe.h"

#include <algorithm>

namespace busway {

bool QualityProbe::add_frame(double real_seconds) {
    const double before = elapsed_;
    if (before >= warm_up_seconds + measure_seconds) return true;
    elapsed_ += real_seconds;
    // The frame that ends the warm-up still carries its slowness, so counting starts after it.
    if (before >= warm_up_seconds) frames_.push_back(real_seconds);
    return elapsed_ >= warm_up_seconds + measure_seconds;
}

std::optional<double> QualityProbe::median_seconds() const {
    if (elapsed_ < warm_up_seconds + measure_seconds) return std::nullopt;
    // A window too slow to draw a single frame after the warm-up is slow.
    if (frames_.empty()) return elapsed_;
    std::vector<double> sorted = frames_;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

std::optional<bw::GraphicsQuality> QualityProbe::picked() const {
    const std::optional<double> median = median_seconds();
    if (!median) return std::nullopt;
    return pick(measured_, *median);
}

bw::GraphicsQuality QualityProbe::pick(bw::GraphicsQuality measured, double median_seconds) {
    const int step = static_cast<int>(measured);
    int chosen = step;
    if (median_seconds <= fast_seconds) chosen = step + 1;
    if (median_seconds > budget_seconds) chosen = step - 1;
    chosen = std::clamp(chosen, static_cast<int>(bw::GraphicsQuality::low), static_cast<int>(bw::GraphicsQuality::high));
    return static_cast<bw::GraphicsQuality>(chosen);
}

}  // namespace busway
