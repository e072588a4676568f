#include "traffic/RedLightStop.h"

#include "platform/core/Engine.h"
#include "platform/render/LightState.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/StopTraffic.h"

#include <cmath>
#include <limits>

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

void RedLightStop::start() {
    lines_.clear();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const bw::Object* site = linked(&RedLightStop::lights, i);
        if (site == nullptr) {
            lines_.push_back({glm::vec2(std::numeric_limits<float>::infinity()), {0.0f, 1.0f}});
            continue;
        }
        const glm::vec3 at = site->position();
        const glm::vec3 way = site->forward();
        lines_.push_back({{at.x, at.z}, glm::normalize(glm::vec2(way.x, way.z))});
    }
}

bool RedLightStop::must_wait_at_line() {
    const glm::vec3 position = object().position();
    const glm::vec3 forward = object().forward();
    const glm::vec2 at{position.x, position.z};
    const glm::vec2 heading{forward.x, forward.z};
    const float reach = half_length + stop_reach + lane_reach;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        const glm::vec2 to_line = line.at - at;
        // Most of a route's lights are far off: one distance rules them out.
        if (glm::dot(to_line, to_line) > reach * reach) continue;
        if (glm::dot(line.way, heading) < same_way) continue;
        const float gap = glm::dot(to_line, line.way) - half_length;
        if (gap < 0.0f || gap > stop_reach) continue;
        if (std::abs(glm::dot(to_line, glm::vec2(line.way.y, -line.way.x))) > lane_reach) continue;
        const bw::Object* site = linked(&RedLightStop::lights, i);
        const auto* state = site != nullptr ? site->get_in_children<bw::LightState>() : nullptr;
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
