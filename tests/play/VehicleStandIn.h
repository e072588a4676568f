#pragma once

#include "platform/core/Behaviour.h"
#include "play/GameManager_ZR.h"

namespace busway::test {

/// Reports to the gameplay controller what the player bus's vehicle controller would: moving, from
/// its physics step and its frame, and over-speed from every physics step.
class VehicleStandIn : public bw::Script<VehicleStandIn> {
public:
    static constexpr const char* script_name = "VehicleStandIn";
    static void describe(bw::ScriptBuilder<VehicleStandIn>& /*s*/) {}

    bool moving = false;
    bool speeding = false;

    void fixed_update() override {
        GameManager_ZR* gm = GameManager_ZR::instance.get();
        if (gm == nullptr) return;
        gm->isfuel = moving;
        gm->overspeed = speeding;
    }
    void update() override {
        if (GameManager_ZR* gm = GameManager_ZR::instance.get()) gm->isfuel = moving;
    }
};

}  // namespace busway::test
