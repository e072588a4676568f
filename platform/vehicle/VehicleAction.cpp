/*
 * Steps a Bullet raycast vehicle as an action on its chassis, lending the ray caster the stepping
 * world for the length of the update and recording the velocity change the wheels cause.
 */
#include "platform/vehicle/VehicleAction.h"

namespace bw {

namespace {
/// Right X, up Y, forward Z: the engine's object axes.
constexpr int right_axis = 0;
constexpr int up_axis = 1;
constexpr int forward_axis = 2;
}  // namespace

VehicleAction::VehicleAction(btRigidBody& chassis)
    : raycaster_(chassis), vehicle_(btRaycastVehicle::btVehicleTuning(), &chassis, &raycaster_) {
    vehicle_.setCoordinateSystem(right_axis, up_axis, forward_axis);
}

void VehicleAction::updateAction(btCollisionWorld* world, btScalar step) {
    btRigidBody& chassis = *vehicle_.getRigidBody();
    // Cleared before the early return, so a held chassis reports no push left from an earlier
    // step.
    last_push_.setZero();
    if (chassis.isStaticOrKinematicObject()) return;
    const btVector3 before = chassis.getLinearVelocity();
    raycaster_.set_world(world);
    vehicle_.updateVehicle(step);
    raycaster_.set_world(nullptr);
    last_push_ = chassis.getLinearVelocity() - before;
    if (stepped_) stepped_(vehicle_);
}

}  // namespace bw
