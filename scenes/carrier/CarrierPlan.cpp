#include "scenes/carrier/CarrierPlan.h"

namespace busway {

std::vector<CarrierPlan> carrier_plans(const SceneData& scene) {
    std::vector<CarrierPlan> plans;
    for (const LevelData& level : scene.levels) {
        const CarrierLevelData& carrier = *level.carrier;
        CarrierPlan plan{CarrierRoute(carrier.route), {}};
        const float length = plan.route.length();
        plan.halts.push_back(plan.route.project(carrier.stop.position, 0.0f, length));
        if (carrier.drop) plan.halts.push_back(plan.route.project(carrier.drop->position, plan.halts.back(), length));
        else if (carrier.finish) plan.halts.push_back(plan.route.project(carrier.finish->position, plan.halts.back(), length));
        plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace busway
