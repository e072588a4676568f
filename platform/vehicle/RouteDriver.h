#pragma once

#include "platform/core/Behaviour.h"
#include "platform/vehicle/RouteFollower.h"

namespace bw {

/// The driver of a computer-driven vehicle: drives the VehicleController of its own object along `follower`'s
/// route each physics step, through the same driving input a player gives
/// (`VehicleController::set_ai_input`). While disabled, and once arrived, it holds the vehicle
/// braked: the vehicle never falls back to the player's controls.
class RouteDriver : public Script<RouteDriver> {
public:
    static constexpr const char* script_name = "RouteDriver";
    static void describe(ScriptBuilder<RouteDriver>& s);

    /// The route, the pace and what became of the drive.
    RouteFollower follower;
    /// What its owner asks of the driving each step (a stop, a limit, a pull-out); nothing by default.
    DriveAsk ask;

    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;

private:
    void hold_vehicle();
};

}  // namespace bw
