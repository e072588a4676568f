/*
 * Reads a level's sky by looking its time of day up in a small table of names and taking an
 * optional rain flag.
 */
#include "scenes/data/SkyData.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace busway {

namespace {
constexpr std::array<std::pair<std::string_view, bw::TimeOfDay>, 4> times{{
    {"morning", bw::TimeOfDay::morning},
    {"noon", bw::TimeOfDay::noon},
    {"dusk", bw::TimeOfDay::dusk},
    {"night", bw::TimeOfDay::night},
}};
}  // namespace

SkyData read_sky(const DataReader& entry) {
    SkyData sky;
    const DataReader time = entry.field("time");
    const std::string name = time.text();
    const auto* found = std::find_if(times.begin(), times.end(), [&](const auto& t) { return t.first == name; });
    // Must come before found is dereferenced; fail throws, so an unknown name gets no further.
    if (found == times.end()) time.fail("\"morning\", \"noon\", \"dusk\" or \"night\"");
    sky.time = found->second;
    if (entry.has("rain")) sky.rain = entry.field("rain").flag();
    return sky;
}

}  // namespace busway
