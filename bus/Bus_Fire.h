#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// The bus fire timer: 180 s of game time after it first runs, the bus catches fire and the level
/// fails 2.5 s later, unless a pick-up has called the fire off (`Player::isfire`) by then. Its
/// child 0 is the fire effect, inactive until the fire.
class Bus_Fire : public bw::Script<Bus_Fire> {
public:
    static constexpr const char* script_name = "Bus_Fire";
    static void describe(bw::ScriptBuilder<Bus_Fire>& s);

    /// Game s from the timer's first frame to the fire.
    static constexpr double seconds_to_fire = 180.0;

    void start() override;

    bw::Routine fire_wait();

private:
    bool called_off();
};

}  // namespace busway
