#include "traffic/MySimpleWpSystem.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/WheelPoses.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace busway {

namespace {
constexpr double reset_delay = 1.0;
constexpr double fitting_time = 3.0;
constexpr float sink_step = 0.1f;
constexpr glm::vec3 world_up{0.0f, 1.0f, 0.0f};

glm::vec3 axis_of(tiresRotationAxes axis) {
    switch (axis) {
        case tiresRotationAxes::rotationAtY: return {0.0f, 1.0f, 0.0f};
        case tiresRotationAxes::rotationAtZ: return {0.0f, 0.0f, 1.0f};
        case tiresRotationAxes::rotationAtX: break;
    }
    return {1.0f, 0.0f, 0.0f};
}

/// `std::fmod(degrees, 360)`, without the library call in the common case of one turn at most over:
/// there the subtraction is exact, so the result is the same to the bit.
float wrapped_degrees(float degrees) {
    if (degrees >= 0.0f && degrees < 360.0f) return degrees;
    if (degrees >= 360.0f && degrees < 720.0f) return degrees - 360.0f;
    return std::fmod(degrees, 360.0f);
}
}  // namespace

void MySimpleWpSystem::describe(bw::ScriptBuilder<MySimpleWpSystem>& s) {
    s.field("waypointsParentObj", &MySimpleWpSystem::waypointsParentObj)
        .field("waypoints", &MySimpleWpSystem::waypoints)
        .field("tyre1", &MySimpleWpSystem::tyre1)
        .field("tyre2", &MySimpleWpSystem::tyre2)
        .field("tyre3", &MySimpleWpSystem::tyre3)
        .field("tyre4", &MySimpleWpSystem::tyre4);
    s.method("ResetInitialPosition", &MySimpleWpSystem::ResetInitialPosition)
        .method("StopProcess", &MySimpleWpSystem::StopProcess);
}

void MySimpleWpSystem::start() {
    const bw::Object* route = linked(&MySimpleWpSystem::waypointsParentObj);
    totalChildOFWaypoints = route != nullptr ? static_cast<int>(route->child_count()) : 0;
    AssignWayPoints();
    isMoving = true;
    instruction01 = hint_text;
    if (autoSetTurnSpeed) turnSpeed = speed / 5.0f;
    // A vehicle given no end-of-route mode loops.
    if (!stopAtDestinPoint && !resetToInitialPosition && !loopedWaypoints) loopedWaypoints = true;
}

void MySimpleWpSystem::AssignWayPoints() {
    const bw::Object* route = waypointsParentObj.get();
    for (int i = 0; i < totalChildOFWaypoints && route != nullptr; ++i) {
        waypoints.emplace_back(route->child(static_cast<std::size_t>(i)));
        if (_setHightOfAllWayPointsFromGround) SetMaxHightOfAllWaPoints(i);
    }
    count = static_cast<int>(waypoints.size());
}

void MySimpleWpSystem::SetMaxHightOfAllWaPoints(int index) {
    if (bw::Object* point = waypoint(index)) {
        point->set_position(point->position() + glm::vec3(0.0f, setHightOfWayPointsFromGround, 0.0f));
    }
}

void MySimpleWpSystem::fixed_update() {
    if (isMoving) VehicleMove();
    if (hasTires) RotateTyres();
    SetDistanceBtwn_WPAndRoads();
}

void MySimpleWpSystem::VehicleMove() {
    if (count == 0) {
        log_once(field_name(&MySimpleWpSystem::waypointsParentObj) + " has no waypoints; the vehicle stands");
        return;
    }
    if (currentWayPoint < 0 || currentWayPoint >= count) currentWayPoint = 0;
    const bw::Object* target = waypoint(currentWayPoint);
    if (target == nullptr) return;
    const float dt = static_cast<float>(engine().clock().delta_time);
    object().translate({0.0f, 0.0f, speed * dt});
    const glm::vec3 aim = aim_at(*target);
    distanceBetweenObjects = glm::distance(aim, object().position());
    turn_toward(aim, std::clamp(dt * turnSpeed, 0.0f, 1.0f));
    if (!(distanceBetweenObjects < accuracy)) return;
    ++currentWayPoint;
    if (currentWayPoint <= count - 1) return;
    finish_route();
    currentWayPoint = 0;
}

glm::vec3 MySimpleWpSystem::aim_at(const bw::Object& target) {
    // A waypoint mostly stands still: its world position is worked out again only once it has moved.
    const std::uint64_t version = target.pose_version();
    if (aim_.target != target.id() || aim_.version != version) aim_ = {target.id(), version, target.position()};
    return aim_.position;
}

void MySimpleWpSystem::turn_toward(glm::vec3 target, float factor) {
    const glm::vec3 look = target - object().position();
    const float length = glm::length(look);
    if (!(length > 1e-5f)) {
        log_once(object().path() + " stands on its waypoint; it keeps its heading");
        return;
    }
    const glm::vec3 direction = look / length;
    if (glm::length(glm::cross(direction, world_up)) < 1e-5f) {
        log_once(object().path() + " has a waypoint straight above or below it; it keeps its heading");
        return;
    }
    const glm::quat heading = glm::quatLookAtLH(direction, world_up);
    object().set_rotation(glm::slerp(object().rotation(), heading, factor));
}

void MySimpleWpSystem::finish_route() {
    if (stopAtDestinPoint) {
        isMoving = false;
        if (hasTires) hasTires = false;
    } else if (loopedWaypoints) {
        if (resetToInitialPosition) resetToInitialPosition = false;
    } else if (resetToInitialPosition) {
        invoke("ResetInitialPosition", reset_delay);
        resetToInitialPosition = false;
        object().set_active(false);
    }
}

void MySimpleWpSystem::ResetInitialPosition() {
    if (count == 0) return;
    object().set_active(true);
    resetToInitialPosition = true;
    if (const bw::Object* first = waypoint(0)) {
        object().set_position(first->position());
        object().set_rotation(first->rotation());
    }
}

void MySimpleWpSystem::RotateTyres() {
    // The turn of a step stays the same from step to step: it is worked out again only when the speed or
    // the axis changes, the speed compared bit for bit since -0 makes a turn with zeros of its own sign.
    if (std::bit_cast<std::uint32_t>(turn_.degrees) != std::bit_cast<std::uint32_t>(tyreRotationSpeed) ||
        turn_.axis != tiresRotation) {
        turn_ = {tyreRotationSpeed, tiresRotation, glm::angleAxis(glm::radians(tyreRotationSpeed), axis_of(tiresRotation))};
    }
    const glm::quat turn = turn_.rotation;
    if (!poses_looked_up_) {
        poses_ = object().get<bw::WheelPoses>();
        poses_looked_up_ = true;
    }
    bw::WheelPoses* poses = poses_.get();
    // A drawn wheel rolls about its axle, which is the tyre's X axis.
    const bool drawn = poses != nullptr && tiresRotation == tiresRotationAxes::rotationAtX;
    bw::ObjectRef MySimpleWpSystem::*const tyres[] = {&MySimpleWpSystem::tyre1, &MySimpleWpSystem::tyre2,
                                                     &MySimpleWpSystem::tyre3, &MySimpleWpSystem::tyre4};
    for (std::size_t i = 0; i < std::size(tyres); ++i) {
        bw::Object* tyre = (this->*tyres[i]).get();
        if (tyre == nullptr) {
            linked(tyres[i]);  // names the unbound tyre, once
            continue;
        }
        tyre->set_local_rotation(tyre->local_rotation() * turn);
        if (drawn && i < poses->wheels.size()) {
            float& spin = poses->wheels[i].spin_degrees;
            spin = wrapped_degrees(spin + tyreRotationSpeed);
        }
    }
}

void MySimpleWpSystem::SetDistanceBtwn_WPAndRoads() {
    if (!setWpAcordingToRoad) return;
    for (int i = 0; i < count; ++i) {
        bw::Object* point = waypoint(i);
        if (point == nullptr) continue;
        const glm::vec3 down = point->rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
        const glm::vec3 from = point->position();
        hitDown = bw::KeptRayHit::of(engine().physics().raycast(from, down, setHightOfWayPointsFromGround));
        if (hitDown.hit()) continue;
        point->set_position(point->position() - glm::vec3(0.0f, sink_step, 0.0f));
        // Fitting ends 3 s after the first sink: one call, however many steps sink after it.
        if (engine().scheduler().pending_invokes(*this, "StopProcess") == 0) invoke("StopProcess", fitting_time);
    }
}

void MySimpleWpSystem::StopProcess() { setWpAcordingToRoad = false; }

bw::Object* MySimpleWpSystem::waypoint(int index) {
    if (index < 0) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    // Looked up every step for every car: the declared name is only looked up to report a gone waypoint.
    if (bw::Object* point = at < waypoints.size() ? waypoints[at].get() : nullptr) return point;
    return linked(&MySimpleWpSystem::waypoints, at);
}

}  // namespace busway
