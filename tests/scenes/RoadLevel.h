#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/roads/RoadTraffic.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace busway::test {

/// Points along every traffic lane of `network`, at most `spacing` metres apart, each lane's corners included.
inline std::vector<glm::vec3> lane_samples(const RoadNetwork& network, float spacing) {
    std::vector<glm::vec3> samples;
    for (const TrafficLane& lane : traffic_lanes(network)) {
        for (std::size_t i = 1; i < lane.points.size(); ++i) {
            const glm::vec3 from = lane.points[i - 1];
            const glm::vec3 to = lane.points[i];
            const int steps = std::max(1, static_cast<int>(glm::distance(from, to) / spacing));
            for (int s = 0; s <= steps; ++s) {
                samples.push_back(glm::mix(from, to, static_cast<float>(s) / static_cast<float>(steps)));
            }
        }
    }
    return samples;
}

/// The height, in m, where a ray straight down from `from` m over `at` meets the ground, a bridge or
/// anything else fixed, or nothing above 40 m down.
inline std::optional<float> fixed_ground_under(bw::Engine& engine, glm::vec2 at, float from) {
    const btVector3 top(at.x, from, at.y);
    const btVector3 bottom(at.x, -40.0f, at.y);
    btCollisionWorld::ClosestRayResultCallback ray(top, bottom);
    ray.m_collisionFilterGroup = bw::collision_group::query;
    ray.m_collisionFilterMask = bw::collision_group::fixed;
    engine.physics().dynamics_world().rayTest(top, bottom, ray);
    if (!ray.hasHit()) return std::nullopt;
    return static_cast<float>(ray.m_hitPointWorld.y());
}

}  // namespace busway::test
