#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace bw {

/// The ray caster of a raycast vehicle's wheels. It casts into the world it is given for the current
/// step, never one it kept, so the vehicle can follow its body into the world of a new scene. The rays
/// meet static colliders (plain collision objects, which Bullet's own caster passes over) and other
/// bodies, but neither the vehicle's own chassis nor anything that does not push back, such as a trigger.
class WheelRaycaster : public btVehicleRaycaster {
public:
    explicit WheelRaycaster(const btCollisionObject& chassis) : chassis_(chassis) {}

    /// The world of the step being taken; nullptr between steps, when every ray misses.
    void set_world(btCollisionWorld* world) { world_ = world; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    const btCollisionObject& chassis_;
    btCollisionWorld* world_ = nullptr;
};

}  // namespace bw
