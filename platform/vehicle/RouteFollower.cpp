#include "platform/vehicle/RouteFollower.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

constexpr float kmh_per_mps = 3.6f;
/// How far back and ahead of its last place the vehicle is looked for on the route, m.
constexpr float search_back = 5.0f;
constexpr float search_ahead = 25.0f;
/// How far ahead, m, the driver looks for corners, and how finely.
constexpr float corner_horizon = 60.0f;
constexpr float corner_sample = 2.0f;
/// m over which a change of heading counts toward a corner.
constexpr float corner_span = 10.0f;
/// How near a stop or the end counts as there, m.
constexpr float end_reach = 2.0f;
/// Below this, km/h, while it wants to go at least `stuck_wanted_kmh`, it counts as stuck; after
/// `stuck_after` s of that it backs off for `back_off` s.
constexpr float stuck_kmh = 1.5f;
constexpr float stuck_wanted_kmh = 4.0f;
constexpr float stuck_after = 3.0f;
constexpr float back_off = 2.0f;
/// m above the vehicle's origin the forward ray runs (below it: a bus's origin rides higher than a
/// car's roof), and the least and most it reaches.
constexpr float ray_height = -0.35f;
constexpr float least_reach = 10.0f;
/// m from the route beyond which a vehicle the ray meets is not on the way.
constexpr float off_route = 3.0f;
constexpr float most_reach = 45.0f;

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

/// The fastest speed from which the vehicle still slows to `end_kmh` within `metres`.
float approach_kmh(float metres, float end_kmh, float deceleration) {
    const float end = end_kmh / kmh_per_mps;
    return std::sqrt(end * end + 2.0f * deceleration * std::max(metres, 0.0f)) * kmh_per_mps;
}

/// The front and rear axles' positions along the vehicle, m.
struct Axles {
    float front = 0.0f;
    float rear = 0.0f;
};

Axles axles_of(const VehicleTuning& tuning) {
    Axles axles;
    for (const WheelMount& wheel : tuning.wheels) {
        axles.front = std::max(axles.front, wheel.connection.z);
        axles.rear = std::min(axles.rear, wheel.connection.z);
    }
    return axles;
}

}  // namespace

void RouteFollower::set_route(std::vector<glm::vec2> points) {
    path_ = DrivePath(std::move(points));
    along_ = 0.0f;
    arrived_ = false;
    stuck_seconds_ = 0.0f;
    backing_seconds_ = 0.0f;
}

DriveInput RouteFollower::hold() {
    DriveInput input;
    input.handbrake = true;
    return input;
}

DriveInput RouteFollower::next(const VehicleController& vehicle, float dt, const DriveAsk& ask) {
    if (path_.empty() || arrived_) return hold();
    const Object& self = vehicle.object();
    along_ = path_.project(ground(self.position()), along_ - search_back, along_ + search_ahead);
    const float speed = vehicle.speed_kmh();
    DriveInput input;
    input.steer = steering(vehicle, ask);
    if (backing_seconds_ > 0.0f) {
        // Backing up with the wheels turned the other way points the nose back at the route.
        backing_seconds_ -= dt;
        input.throttle = -0.6f;
        input.steer = -input.steer;
        return input;
    }
    const bool at_the_end = ask.stop_at >= path_.length();
    const float end = at_the_end ? path_.length() : ask.stop_at;
    if (end - along_ <= end_reach) {
        if (at_the_end && speed < stuck_kmh) arrived_ = true;
        return hold();
    }
    if (ask.most_kmh < standing_kmh) {
        stuck_seconds_ = 0.0f;
        input.handbrake = true;
        return input;
    }
    const float wanted = std::min(std::max(wanted_kmh(vehicle, end), ask.least_kmh), ask.most_kmh);
    stuck_seconds_ = wanted >= stuck_wanted_kmh && speed < stuck_kmh ? stuck_seconds_ + dt : 0.0f;
    if (stuck_seconds_ >= stuck_after) {
        stuck_seconds_ = 0.0f;
        backing_seconds_ = back_off;
        ++retries_;
    }
    const float error = wanted - speed;
    if (wanted < 1.0f && speed < 3.0f) return hold();
    // Braking near a standstill would engage reverse; below that the engine brake is enough.
    if (error < -2.0f && speed > 3.0f) input.brake = std::clamp(-error * 0.08f, 0.1f, 1.0f);
    else input.throttle = std::clamp(0.25f + error * 0.1f, 0.0f, 1.0f);
    return input;
}

/// Pure pursuit: the arc from the rear axle through a point ahead on the route.
float RouteFollower::steering(const VehicleController& vehicle, const DriveAsk& ask) const {
    const Object& self = vehicle.object();
    const VehicleTuning& tuning = vehicle.tuning;
    const Axles axles = axles_of(tuning);
    const float wheelbase = axles.front - axles.rear;
    const float speed = vehicle.speed_kmh();
    const float look_ahead = std::clamp(6.0f + 0.8f * speed / kmh_per_mps, 7.0f, std::max(longest_look_ahead, 7.0f));
    const glm::vec2 heading = glm::normalize(ground(self.forward()));
    const glm::vec2 right = glm::normalize(ground(self.right()));
    const glm::vec2 axle = ground(self.position()) + heading * axles.rear;
    const float ahead = along_ + look_ahead;
    glm::vec2 target = path_.point_at(ahead);
    if (ask.left_of_route) {
        const glm::vec2 way = path_.direction_at(ahead);
        target += glm::vec2(-way.y, way.x) * ask.left_of_route(ahead);
    }
    const glm::vec2 to_target = target - axle;
    const float alpha = std::atan2(glm::dot(to_target, right), glm::dot(to_target, heading));
    const float wheel = glm::degrees(std::atan(2.0f * wheelbase * std::sin(alpha) / glm::length(to_target)));
    const float top = std::max(tuning.top_speed_kmh, 1.0f);
    const float lock = glm::mix(tuning.max_steer_degrees, tuning.max_steer_degrees_at_top_speed, std::clamp(speed / top, 0.0f, 1.0f));
    return std::clamp(wheel / std::max(lock, 1.0f), -1.0f, 1.0f);
}

float RouteFollower::wanted_kmh(const VehicleController& vehicle, float end) {
    float wanted = std::min(cruise_kmh, corner_limit_kmh());
    wanted = std::min(wanted, std::max(approach_kmh(end - along_ - end_reach, 0.0f, planned_deceleration), crawl_kmh));
    if (!watch_ahead) {
        blocked_ = false;
        return wanted;
    }
    const float speed = vehicle.speed_kmh() / kmh_per_mps;
    const float reach = std::clamp(speed * speed / (2.0f * planned_deceleration) + standoff * 2.0f, least_reach, most_reach);
    const float gap = gap_ahead(vehicle, reach);
    blocked_ = gap >= 0.0f;
    if (blocked_) wanted = std::min(wanted, gap <= standoff ? 0.0f : approach_kmh(gap - standoff, 0.0f, planned_deceleration * 2.0f));
    return wanted;
}

float RouteFollower::corner_limit_kmh() const {
    float limit = cruise_kmh;
    for (float ahead = 0.0f; ahead <= corner_horizon; ahead += corner_sample) {
        const float at = along_ + ahead;
        const glm::vec2 in = path_.direction_at(at);
        const glm::vec2 out = path_.direction_at(at + corner_span);
        const float turn = glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
        if (turn >= corner_degrees) limit = std::min(limit, approach_kmh(ahead, corner_kmh, planned_deceleration));
    }
    return limit;
}

float RouteFollower::gap_ahead(const VehicleController& vehicle, float reach) const {
    const Object& self = vehicle.object();
    const Axles axles = axles_of(vehicle.tuning);
    const glm::vec3 forward = self.forward();
    // From just past the front axle, so that the ray leaves the vehicle's own body at once.
    const glm::vec3 origin = self.position() + forward * axles.front + glm::vec3(0.0f, ray_height, 0.0f);
    std::optional<RayHit> hit = vehicle.engine().physics().raycast(origin, forward, reach);
    float skipped = 0.0f;
    if (hit && hit->body_object == &self) {
        // The ray began inside the vehicle's own body: look again from where it left it.
        skipped = hit->distance + 0.05f;
        hit = vehicle.engine().physics().raycast(origin + forward * skipped, forward, reach - skipped);
    }
    if (!hit || hit->collider == nullptr || hit->collider->is_trigger()) return -1.0f;
    const Object* other = hit->body_object;
    if (other == nullptr || other == &self || other->get<RigidBody>() == nullptr) return -1.0f;
    // Turning, the ray sweeps across the road: a vehicle off the route (waiting in the oncoming lane
    // or on the crossing road) is not in the way.
    if (path_.distance_to(ground(hit->point)) > off_route) return -1.0f;
    hit->distance += skipped;
    return hit->distance;
}

}  // namespace bw
