#include "platform/physics/PhysicsWorld.h"

namespace bw {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(double) {}
void PhysicsWorld::dispatch_contacts() {}
std::optional<RayHit> PhysicsWorld::raycast(glm::vec3, glm::vec3, float) const { return std::nullopt; }

}  // namespace bw
