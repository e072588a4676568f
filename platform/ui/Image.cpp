/*
 * Stores an image's fill and traces it by whole hundredths, so tiny steps do not flood the trace.
 */
#include "platform/ui/Image.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
long hundredths(float fill) { return std::lround(fill * 100.0f); }
}  // namespace

void Image::set_fill_amount(float amount) {
    const float before = fill_amount_;
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    // 0.501 to 0.504 stays at 50 and is silent; 0.504 to 0.506 goes from 50 to 51 and is traced as
    // 0.51.
    if (hundredths(before) == hundredths(fill_amount_) || engine().building()) return;
    engine().trace().emit("fill", {{"path", object().path()}, {"value", static_cast<double>(hundredths(fill_amount_)) / 100.0}});
}

}  // namespace bw
