/*
 * Lists the fuzz targets by name in a table with static storage, so the returned span stays valid
 * after the call.
 */
#include "fuzz/targets/FuzzTargets.h"

#include <array>

namespace bw::fuzz {

std::span<const Target> all_targets() {
    static constexpr std::array<Target, 7> targets{{
        {"scene_data", scene_data},
        {"buses", buses},
        {"ui_layout", ui_layout},
        {"settings", settings},
        {"run_script", run_script},
        {"command_line", command_line},
        {"store_open", store_open},
    }};
    return targets;
}

}  // namespace bw::fuzz
