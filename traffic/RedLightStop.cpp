#include "traffic/RedLightStop.h"

#include "platform/core/Engine.h"
#include "platform/render/LightState.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/StopTraffic.h"

#include <cmath>

namespace busway {

namespace {
/// The least cosine between the car's heading and an approach's for the car to be on it.
constexpr float same_way = 0.8f;
}  // namespace

void RedLightStop::describe(bw::ScriptBuilder<RedLightStop>& s) { s.field("lights", &RedLightStop::lights); }

void RedLightStop::late_update() {
    if (mover_.get() == nullptr) mover_ = object().get<MySimpleWpSystem>();
    if (probe_.get() == nullptr) probe_ = object().get<StopTraffic>();
    MySimpleWpSystem* mover = mover_.get();
    if (mover == nullptr) {
        log_once(object().path() + " has no MySimpleWpSystem; skipped");
        return;
    }
    waiting_ = must_wait_at_line() || behind_waiting_car();
    if (waiting_) {
        mover->isMoving = false;
        mover->hasTires = false;
    }
}

bool RedLightStop::must_wait_at_line() {
    const glm::vec3 at = object().position();
    const glm::vec3 heading = object().forward();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const bw::Object* site = linked(&RedLightStop::lights, i);
        if (site == nullptr) continue;
        const glm::vec3 to_line = site->position() - at;
        // Most of a route's lights are far off: one distance rules them out.
        const float reach = half_length + stop_reach + lane_reach;
        if (to_line.x * to_line.x + to_line.z * to_line.z > reach * reach) continue;
        const glm::vec3 way = site->forward();
        if (glm::dot(glm::vec2(way.x, way.z), glm::vec2(heading.x, heading.z)) < same_way) continue;
        const float gap = glm::dot(glm::vec2(to_line.x, to_line.z), glm::vec2(way.x, way.z)) - half_length;
        if (gap < 0.0f || gap > stop_reach) continue;
        const glm::vec3 across = site->right();
        if (std::abs(glm::dot(glm::vec2(to_line.x, to_line.z), glm::vec2(across.x, across.z))) > lane_reach) continue;
        const auto* state = site->get_in_children<bw::LightState>();
        if (state == nullptr) continue;
        if (state->phase == bw::LightPhase::red) return true;
        if (state->phase == bw::LightPhase::yellow && gap > commit_reach) return true;
    }
    return false;
}

bool RedLightStop::behind_waiting_car() {
    const StopTraffic* probe = probe_.get();
    if (probe == nullptr || !probe->hit.hit()) return false;
    const bw::Object* ahead = probe->hit.body_object.get();
    const RedLightStop* other = ahead != nullptr ? ahead->get<RedLightStop>() : nullptr;
    if (other == nullptr || other == this || !other->waiting_) return false;
    // Only a car going the same way makes a queue; one crossing in front is passed once it has gone.
    const glm::vec3 mine = object().forward();
    const glm::vec3 theirs = ahead->forward();
    return glm::dot(glm::vec2(mine.x, mine.z), glm::vec2(theirs.x, theirs.z)) >= same_way;
}

}  // namespace busway
