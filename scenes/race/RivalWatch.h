#pragma once

#include "platform/core/Behaviour.h"
#include "scenes/race/RacePace.h"
#include "scenes/roads/RoadWatch.h"

#include <optional>

namespace busway {

/// The eyes of a rival bus: each physics step, while its route driver drives, it hands the driver
/// what the road ahead asks (the lights, the traffic), as the player's autopilots ask theirs, and
/// the pace its race gives it where it is on its route.
class RivalWatch : public bw::Script<RivalWatch> {
public:
    static constexpr const char* script_name = "RivalWatch";
    static void describe(bw::ScriptBuilder<RivalWatch>& s);

    void fixed_update() override;

    /// The bus's pace along its route; none: its driver keeps the pace it was given.
    std::optional<RacePace> pace;

private:
    RoadWatch watch_;
};

}  // namespace busway
