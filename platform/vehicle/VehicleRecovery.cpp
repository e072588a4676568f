#include "platform/vehicle/VehicleRecovery.h"

#include "platform/core/Engine.h"
#include "platform/path/Path.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace bw {

namespace {

/// A heading shorter than this on the ground (a vehicle standing on its nose or tail) has no way to
/// be behind; every point counts as behind it then.
constexpr float least_flat_heading = 0.1f;
/// A lane runs the vehicle's way when it turns from its heading by less than 60 degrees.
constexpr float same_way = 0.5f;
/// m from the origin within which every sum and product of a spot's search stays finite.
constexpr float far_coordinate = 1.0e6f;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

/// The part of a lane, as fractions 0..1 from its start, whose points lie `setback` or more behind
/// `at` along `heading`; none when all of it is ahead.
std::optional<std::pair<float, float>> behind_part(const RecoveryLane& lane, glm::vec2 at, glm::vec2 heading,
                                                   float setback) {
    // How far ahead of the limit the lane's start lies, and how that changes along it.
    const float start = glm::dot(flat(lane.from) - at, heading) + setback;
    const float change = glm::dot(flat(lane.to - lane.from), heading);
    if (std::abs(change) < 1e-6f) {
        if (start > 0.0f) return std::nullopt;
        return std::pair{0.0f, 1.0f};
    }
    const float crossing = -start / change;
    const float low = change > 0.0f ? 0.0f : std::max(0.0f, crossing);
    const float high = change > 0.0f ? std::min(1.0f, crossing) : 1.0f;
    if (low > high) return std::nullopt;
    return std::pair{low, high};
}

struct Candidate {
    float score = std::numeric_limits<float>::max();
    RecoverySpot spot;

    bool found() const { return score < std::numeric_limits<float>::max(); }
};

/// Keeps the lane's point nearest to `at` within `part` when it scores better than the best so far:
/// its flat distance, plus `penalty` when the lane runs against `heading`.
void consider(Candidate& best, const RecoveryLane& lane, std::pair<float, float> part, glm::vec2 at, glm::vec2 heading,
              float penalty) {
    const glm::vec2 along = flat(lane.to - lane.from);
    const float length_squared = glm::dot(along, along);
    if (length_squared < 1e-6f) return;
    const float t = std::clamp(glm::dot(at - flat(lane.from), along) / length_squared, part.first, part.second);
    const glm::vec3 point = lane.from + (lane.to - lane.from) * t;
    const glm::vec2 way = glm::normalize(along);
    const bool its_way = glm::dot(way, heading) > same_way;
    const float score = glm::distance(flat(point), at) + (its_way ? 0.0f : penalty);
    if (score >= best.score) return;
    best.score = score;
    best.spot = {point, {way.x, 0.0f, way.y}};
}

}  // namespace

void VehicleRecovery::describe(ScriptBuilder<VehicleRecovery>& s) {
    s.field("button", &VehicleRecovery::button).method("OnResetButton", &VehicleRecovery::OnResetButton);
}

VehicleController* VehicleRecovery::watched() const {
    for (const Ref<VehicleController>& vehicle : vehicles) {
        VehicleController* controller = vehicle.get();
        if (controller != nullptr && controller->object().active_in_hierarchy()) return controller;
    }
    return nullptr;
}

std::vector<RecoveryLane> VehicleRecovery::current_lanes() const {
    for (const Ref<Path>& route : routes) {
        const Path* path = route.get();
        if (path == nullptr || !path->object().active_in_hierarchy()) continue;
        const std::vector<glm::vec3> points = path->world_waypoints();
        std::vector<RecoveryLane> legs;
        for (std::size_t i = 1; i < points.size(); ++i) legs.push_back({points[i - 1], points[i]});
        if (!legs.empty()) return legs;
    }
    return lanes;
}

std::optional<RecoverySpot> VehicleRecovery::spot() const {
    const VehicleController* vehicle = watched();
    if (vehicle == nullptr) return std::nullopt;
    const std::vector<RecoveryLane> candidates = current_lanes();
    const glm::vec2 at = flat(vehicle->object().position());
    glm::vec2 heading = flat(vehicle->object().forward());
    const bool has_heading = glm::length(heading) >= least_flat_heading;
    heading = has_heading ? glm::normalize(heading) : glm::vec2(0.0f);

    // Behind if any lane has a point there; failing that, anywhere.
    Candidate behind;
    Candidate anywhere;
    for (const RecoveryLane& lane : candidates) {
        consider(anywhere, lane, {0.0f, 1.0f}, at, heading, wrong_way_penalty);
        const auto part = has_heading ? behind_part(lane, at, heading, setback) : std::pair{0.0f, 1.0f};
        if (part) consider(behind, lane, *part, at, heading, wrong_way_penalty);
    }
    if (behind.found()) return behind.spot;
    if (anywhere.found()) return anywhere.spot;
    return std::nullopt;
}

bool VehicleRecovery::has_spot() const {
    const VehicleController* vehicle = watched();
    if (vehicle == nullptr) return false;
    const auto near = [](glm::vec2 v) { return std::abs(v.x) < far_coordinate && std::abs(v.y) < far_coordinate; };
    // Within reach of the origin every lane of some length scores a finite distance, so the first one
    // makes a spot; only points beyond it (or not finite) need the search itself.
    if (!near(flat(vehicle->object().position())) || !(std::abs(wrong_way_penalty) < far_coordinate)) {
        return spot().has_value();
    }
    bool any = false;
    for (const RecoveryLane& lane : current_lanes()) {
        if (!near(flat(lane.from)) || !near(flat(lane.to))) return spot().has_value();
        const glm::vec2 along = flat(lane.to - lane.from);
        any = any || glm::dot(along, along) >= 1e-6f;
    }
    return any;
}

void VehicleRecovery::OnResetButton() {
    if (VehicleController* vehicle = watched()) recover(*vehicle);
}

void VehicleRecovery::recover(VehicleController& vehicle) {
    const std::optional<RecoverySpot> found = spot();
    if (!found) return;
    const float yaw = std::atan2(found->direction.x, found->direction.z);
    vehicle.place_at_rest(found->point + glm::vec3(0.0f, ride_height, 0.0f),
                          glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    trouble_time_ = 0.0;
    show_button(false);
}

void VehicleRecovery::fixed_update() {
    VehicleController* vehicle = watched();
    const RigidBody* body = vehicle != nullptr ? vehicle->object().get<RigidBody>() : nullptr;
    if (body == nullptr || body->type() != BodyType::dynamic) {
        trouble_time_ = 0.0;
        show_button(false);
        return;
    }
    const Object& object = vehicle->object();
    if (object.position().y < lowest_y) return recover(*vehicle);

    const bool upright = object.up().y >= tipped_up;
    const bool moving = vehicle->speed_kmh() >= standstill_kmh;
    const bool pushing = vehicle->drive_force() != 0.0f;
    if (!upright || (pushing && !moving)) {
        trouble_time_ += Clock::fixed_delta_time;
    } else if (moving || trouble_time_ < trouble_seconds - Clock::epsilon) {
        // Once shown, the button waits for the driver, who may have let go of the pedal to reach it.
        trouble_time_ = 0.0;
    }
    show_button(trouble_time_ >= trouble_seconds - Clock::epsilon && has_spot());
}

void VehicleRecovery::show_button(bool shown) {
    Object* object = button.get();
    if (object != nullptr && object->active_self() != shown) object->set_active(shown);
}

}  // namespace bw
