#include "traffic/RedLightStop.h"

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LightState.h"
#include "play/vocabulary/Vocabulary.h"
#include "traffic/MySimpleWpSystem.h"
#include "traffic/StopTraffic.h"

#include <cmath>
#include <limits>

namespace busway {

namespace {
/// The least cosine between the car's heading and an approach's for the car to be on it.
constexpr float same_way = 0.8f;
/// m left of the approach's line that the route's next points must reach for the car to be turning left.
constexpr float left_turn_offset = 6.0f;
/// m past the line within which the route's points are looked at for a turn.
constexpr float turn_look_ahead = 30.0f;
/// m left of the line's middle within which the oncoming lanes lie.
constexpr float oncoming_width = 10.0f;

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }
/// The left of a way on the ground (x, z).
glm::vec2 left_of(glm::vec2 way) { return {-way.y, way.x}; }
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
        if (state->phase == bw::LightPhase::green && turns_left_at(line) && bus_oncoming(line)) return true;
    }
    return false;
}

bool RedLightStop::turns_left_at(const Line& line) const {
    const MySimpleWpSystem* mover = mover_.get();
    if (mover == nullptr || mover->waypoints.empty()) return false;
    const int count = static_cast<int>(mover->waypoints.size());
    for (int step = 0; step < count; ++step) {
        const bw::Object* point = mover->waypoints[static_cast<std::size_t>((mover->currentWayPoint + step) % count)].get();
        if (point == nullptr) return false;
        const glm::vec2 from_line = ground(point->position()) - line.at;
        if (glm::dot(from_line, line.way) > turn_look_ahead) return false;
        if (glm::dot(from_line, left_of(line.way)) > left_turn_offset) return true;
        if (glm::length(from_line) > turn_look_ahead) return false;
    }
    return false;
}

bool RedLightStop::bus_oncoming(const Line& line) const {
    std::vector<bw::Object*> buses = engine().find_all_with_tag(tags::green);
    buses.push_back(engine().find_with_tag(tags::player));
    for (const bw::Object* bus : buses) {
        // Lights' green phases share the opponents' tag; only a body is a bus. One standing at its
        // line sets off at the same green, so it is let by too.
        if (bus == nullptr || bus->get<bw::RigidBody>() == nullptr) continue;
        if (glm::dot(ground(bus->forward()), line.way) > -same_way) continue;
        const glm::vec2 from_line = ground(bus->position()) - line.at;
        const float past = glm::dot(from_line, line.way);
        // The oncoming lane lies to the line's left; a bus already through the crossing has passed.
        if (past < 0.0f || past > yield_reach) continue;
        const float aside = glm::dot(from_line, left_of(line.way));
        if (aside < 0.0f || aside > oncoming_width) continue;
        return true;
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
