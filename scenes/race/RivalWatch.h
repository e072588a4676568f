#pragma once

#include "platform/core/Behaviour.h"
#include "scenes/roads/RoadWatch.h"

namespace busway {

/// The eyes of a rival bus: each physics step, while its route driver drives, it hands the driver
/// what the road ahead asks (the lights, the traffic), as the player's autopilots ask theirs.
class RivalWatch : public bw::Script<RivalWatch> {
public:
    static constexpr const char* script_name = "RivalWatch";
    static void describe(bw::ScriptBuilder<RivalWatch>& s);

    void fixed_update() override;

private:
    RoadWatch watch_;
};

}  // namespace busway
