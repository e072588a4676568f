#include "scenes/carrier/CarrierPlan.h"

#include <algorithm>
#include <cmath>

namespace busway {

namespace {

/// Half the widest bus and a metre to spare between its side and what it passes.
constexpr float pass_clearance = 1.3f + 1.0f;
/// The bus stays out from this far before the hazard to this far after it (half the longest bus and
/// some metres), and takes this long to pull out and back in again, metres.
constexpr float swerve_hold = 8.0f;
constexpr float swerve_ramp = 14.0f;

/// The swerve past something whose middle stands `at` and which reaches `half` metres either side of
/// it across the route; none when the bus already passes clear of it in its lane.
void add_swerve(CarrierPlan& plan, glm::vec2 at, float half) {
    const CarrierRoute& route = plan.route;
    if (route.distance_to(at) >= off_route_clearance) return;
    const float along = route.project(at, 0.0f, route.length());
    const float right = glm::dot(at - route.point_at(along), route.right_at(along));
    const float left = half + pass_clearance - right;
    if (right + half <= -pass_clearance || left <= 0.0f) return;
    plan.swerves.push_back({along, left});
}

}  // namespace

std::vector<CarrierPlan> carrier_plans(const SceneData& scene) {
    std::vector<CarrierPlan> plans;
    for (const LevelData& level : scene.levels) {
        const CarrierLevelData& carrier = *level.carrier;
        CarrierPlan plan{CarrierRoute(carrier.route), {}, {}};
        const float length = plan.route.length();
        plan.halts.push_back(plan.route.project(carrier.stop.position, 0.0f, length));
        if (carrier.drop) plan.halts.push_back(plan.route.project(carrier.drop->position, plan.halts.back(), length));
        else if (carrier.finish) plan.halts.push_back(plan.route.project(carrier.finish->position, plan.halts.back(), length));
        for (const glm::vec2& mine : carrier.mines) add_swerve(plan, mine, mine_reach);
        for (const PlacedData& car : carrier.traffic) {
            const float along = plan.route.project(car.position, 0.0f, length);
            const glm::vec2 right = plan.route.right_at(along);
            add_swerve(plan, car.position, half_across(parked_car_footprint, car.heading, {-right.y, right.x}));
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

float pull_out(const CarrierPlan& plan, float along) {
    float left = 0.0f;
    for (const Swerve& swerve : plan.swerves) {
        const float beyond_hold = std::abs(along - swerve.along) - swerve_hold;
        const float share = std::clamp(1.0f - beyond_hold / swerve_ramp, 0.0f, 1.0f);
        left = std::max(left, swerve.left * share);
    }
    return left;
}

}  // namespace busway
