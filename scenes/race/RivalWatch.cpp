/*
 * Looks up both the pace and the road's demands by how far the bus's follower has come along its
 * route, and writes them into the route driver on the same object.
 */
#include "scenes/race/RivalWatch.h"

#include "platform/core/Object.h"
#include "platform/vehicle/RouteDriver.h"
#include "platform/vehicle/VehicleController.h"

namespace busway {

void RivalWatch::describe(bw::ScriptBuilder<RivalWatch>& /*s*/) {}

void RivalWatch::fixed_update() {
    auto* driver = object().get<bw::RouteDriver>();
    const auto* vehicle = object().get<bw::VehicleController>();
    if (driver == nullptr || vehicle == nullptr || !driver->enabled()) return;
    if (pace) driver->follower.cruise_kmh = pace->kmh_at(driver->follower.along());
    driver->ask = watch_.ask(engine(), *vehicle, driver->follower.along());
}

}  // namespace busway
