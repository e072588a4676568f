#pragma once

#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/SceneData.h"

#include <vector>

namespace busway {

/// What the autopilot knows of a carrier level: its route and, in the order they come, how far along
/// it lie the places where the bus is held: the stop, then the drop zone or the finish.
struct CarrierPlan {
    CarrierRoute route;
    std::vector<float> halts;
};

/// One plan per level of a carrier scene, in level order.
std::vector<CarrierPlan> carrier_plans(const SceneData& scene);

}  // namespace busway
