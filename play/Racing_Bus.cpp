#include "play/Racing_Bus.h"

#include "platform/core/Engine.h"
#include "platform/vehicle/RouteDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"

namespace busway {

void Racing_Bus::describe(bw::ScriptBuilder<Racing_Bus>& /*s*/) {}

void Racing_Bus::update() {
    GameManager_ZR* game = linked(&GameManager_ZR::instance);
    if (game == nullptr || !game->isracing) return;
    // The flag is raised once; the first opponent to see it starts the others too, so that a race
    // with several opponents starts them all at the end of the countdown.
    for (bw::Behaviour* behaviour : engine().behaviours()) {
        if (auto* opponent = dynamic_cast<Racing_Bus*>(behaviour); opponent != nullptr && opponent->object().active_in_hierarchy()) {
            opponent->start_racing();
        }
    }
    game->isracing = false;
}

void Racing_Bus::start_racing() {
    if (racing_) return;
    racing_ = true;
    auto* vehicle = object().get<bw::VehicleController>();
    auto* driver = object().get<bw::RouteDriver>();
    if (vehicle == nullptr || driver == nullptr) {
        log_once(object().path() + " lacks a VehicleController or a RouteDriver; it cannot race");
        return;
    }
    vehicle->set_enabled(true);
    driver->set_enabled(true);
}

}  // namespace busway
