#pragma once

#include "platform/vehicle/WheelRaycaster.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <functional>

namespace bw {

/// The Bullet side of a vehicle, handed to its rigid body as one action: the raycast vehicle and the
/// caster of its wheel rays. The body takes it along into every world it joins; each step the wheels
/// cast into the world that steps them. While the chassis is held (kinematic) the action does nothing,
/// so no wheel force ever moves or wakes a held bus.
class VehicleAction : public btActionInterface {
public:
    explicit VehicleAction(btRigidBody& chassis);

    btRaycastVehicle& vehicle() { return vehicle_; }
    const btRaycastVehicle& vehicle() const { return vehicle_; }
    /// The change of the chassis's velocity (m/s, world) that the wheels made at the end of the last
    /// step. Bullet runs actions after moving the bodies, so the body's velocity between steps already
    /// holds this push, which only moves it in the next step; at rest it reads g × step upwards.
    btVector3 last_push() const { return last_push_; }

    /// Called after each step that moved the wheels, with the vehicle as that step left it; never
    /// while the chassis is held.
    void set_on_stepped(std::function<void(const btRaycastVehicle&)> stepped) { stepped_ = std::move(stepped); }

    void updateAction(btCollisionWorld* world, btScalar step) override;
    void debugDraw(btIDebugDraw* drawer) override { vehicle_.debugDraw(drawer); }

private:
    WheelRaycaster raycaster_;  ///< declared first: the vehicle keeps its address
    btRaycastVehicle vehicle_;
    btVector3 last_push_{0, 0, 0};
    std::function<void(const btRaycastVehicle&)> stepped_;
};

}  // namespace bw
