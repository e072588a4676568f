#include "platform/path/PathFollower.h"

#include "platform/core/Engine.h"
#include "platform/render/WalkState.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace bw {

void PathFollower::describe(ScriptBuilder<PathFollower>& s) { s.field("path", &PathFollower::path_); }

void PathFollower::set_path(Path& path) {
    path_ = path;
    pending_ = true;
    if (is_active_and_enabled()) begin();
}

void PathFollower::on_enable() {
    if (pending_) begin();
}

void PathFollower::on_disable() { show_walking(false); }

void PathFollower::begin() {
    pending_ = false;
    const Path* path = path_.get();
    route_ = path != nullptr ? path->world_waypoints() : std::vector<glm::vec3>{};
    next_ = 0;
    walking_ = !route_.empty();
    arrived_ = false;
}

void PathFollower::update() {
    if (!walking_) return;
    show_walking(true);
    Object& figure = object();
    float budget = speed * static_cast<float>(engine().clock().delta_time);
    glm::vec3 position = figure.position();
    while (budget > 0.0f && next_ < route_.size()) {
        const glm::vec3 to_next = route_[next_] - position;
        const float distance = glm::length(to_next);
        const glm::vec3 flat{to_next.x, 0.0f, to_next.z};
        // Facing is about the vertical only, so a figure never tips over on a sloped path.
        if (glm::dot(flat, flat) > 1e-8f) figure.set_rotation(glm::quatLookAt(-glm::normalize(flat), glm::vec3(0, 1, 0)));
        if (distance <= budget) {
            position = route_[next_];
            budget -= distance;
            ++next_;
        } else {
            position += to_next * (budget / distance);
            budget = 0.0f;
        }
    }
    figure.set_position(position);
    if (next_ >= route_.size()) {
        walking_ = false;
        arrived_ = true;
        show_walking(false);
    }
}

void PathFollower::show_walking(bool walking) {
    // Added here, in the frame's update, and not when the walk is set up: that may happen while the
    // object is waking its components, which must not grow under it.
    WalkState* state = object().get<WalkState>();
    if (state == nullptr && walking) state = &object().add<WalkState>();
    if (state != nullptr) state->walking = walking;
}

}  // namespace bw
