#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// The bus's boarding volume, a trigger at the door where the pick path ends. It takes in each
/// passenger who walks into it and, when the count reaches the level's boarding threshold, asks the
/// player's bus to close the door: to depart, or in level 1 to complete the level.
class Bus_Cube : public bw::Script<Bus_Cube> {
public:
    static constexpr const char* script_name = "Bus_Cube";
    static void describe(bw::ScriptBuilder<Bus_Cube>& s);

    /// The live counter; the first one created keeps the slot until its object is destroyed.
    static inline bw::Ref<Bus_Cube> instance;

    /// Passengers taken in at the current stop; the bus sets it back to 0 when it departs.
    int count = 0;

    void awake() override;
    void start() override;
    void on_trigger_enter(bw::Collider& other) override;

private:
    void take_in(bw::Object& passenger);
    void request_door_close();
};

}  // namespace busway
