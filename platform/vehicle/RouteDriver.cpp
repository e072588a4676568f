/*
 * Asks the follower for a driving input each physics step and sets it on the vehicle controller of
 * the same object; enabling and disabling set the holding input instead.
 */
#include "platform/vehicle/RouteDriver.h"

#include "platform/core/Object.h"
#include "platform/time/Clock.h"
#include "platform/vehicle/VehicleController.h"

namespace bw {

void RouteDriver::describe(ScriptBuilder<RouteDriver>& /*s*/) {}

void RouteDriver::on_enable() { hold_vehicle(); }

void RouteDriver::on_disable() { hold_vehicle(); }

void RouteDriver::hold_vehicle() {
    if (auto* vehicle = object().get<VehicleController>()) vehicle->set_ai_input(RouteFollower::hold());
}

void RouteDriver::fixed_update() {
    auto* vehicle = object().get<VehicleController>();
    if (vehicle == nullptr) {
        log_once(object().path() + " has no VehicleController; the driver has nothing to drive");
        return;
    }
    // The follower counts its stuck and backing times in this step length.
    vehicle->set_ai_input(follower.next(*vehicle, static_cast<float>(Clock::fixed_delta_time), ask));
}

}  // namespace bw
