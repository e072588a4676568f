#pragma once

#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/SceneData.h"

#include <vector>

namespace busway {

/// Where the bus pulls out of its lane to pass a mine or a parked car standing in it.
struct Swerve {
    float along = 0.0f;  ///< how far along the route the hazard stands, metres
    float left = 0.0f;   ///< how far left of the route the bus's centre passes it, metres
};

/// What the autopilot knows of a carrier level: its route, in the order they come how far along it
/// lie the places where the bus is held (the stop, then the drop zone or the finish), and where it
/// pulls out to pass something in its lane.
struct CarrierPlan {
    CarrierRoute route;
    std::vector<float> halts;
    std::vector<Swerve> swerves;
};

/// One plan per level of a carrier scene, in level order.
std::vector<CarrierPlan> carrier_plans(const SceneData& scene);

/// How far left of the route, metres, the bus drives `along` metres along it: out in the swerves'
/// stretches, back in its lane elsewhere.
float pull_out(const CarrierPlan& plan, float along);

}  // namespace busway
