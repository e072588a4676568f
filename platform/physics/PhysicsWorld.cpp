#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ClosestColliderRay.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/OverlapFilter.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace bw {

namespace {
constexpr float gravity = 9.81f;
/// How deep, in metres, the solver lets a resting body sink. A compound tests its children against the
/// other shape with bare bounding boxes; at zero depth rounding parts them now and then, the contact is
/// dropped for a step, the body dips and starts touching again.
constexpr btScalar resting_depth = 0.005f;
/// Bounds of moving bodies are stretched this share of their half size along their motion.
constexpr btScalar velocity_prediction = 0.5f;
/// How far a ray asked to go forever goes: far beyond any level.
constexpr float longest_ray = 1.0e5f;

/// Takes a collider out of a list, if there, keeping the order of the rest. It looks from the end:
/// what comes and goes (the lamps of a light, switched at each phase) joined last.
bool take_out(std::vector<Collider*>& list, const Collider* collider) {
    const auto found = std::find(list.rbegin(), list.rend(), collider);
    if (found == list.rend()) return false;
    list.erase(std::next(found).base());
    return true;
}

/// True when the object or an ancestor waits for destruction at the end of the walk.
bool doomed(const Object& object) {
    for (const Object* at = &object; at != nullptr; at = at->parent()) {
        if (at->destroy_pending()) return true;
    }
    return false;
}

bool reachable(const Collider* collider) {
    return collider != nullptr && collider->takes_part() && !doomed(collider->object());
}

/// The behaviours that hear about `collider`: on its object and on its body's object.
std::vector<Ref<Behaviour>> listeners(const Collider& collider) {
    std::vector<const Object*> objects{&collider.object()};
    const RigidBody* body = collider.attached_body();
    if (body != nullptr && &body->object() != &collider.object()) objects.push_back(&body->object());
    std::vector<Ref<Behaviour>> found;
    for (const Object* object : objects) {
        for (const auto& component : object->components()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) found.emplace_back(behaviour);
        }
    }
    return found;
}

void tell(Behaviour& listener, const ContactTracker::Event& event, Collider& other, bool first) {
    switch (event.kind) {
        case ContactTracker::Kind::trigger_enter: listener.on_trigger_enter(other); return;
        case ContactTracker::Kind::trigger_stay: listener.on_trigger_stay(other); return;
        case ContactTracker::Kind::collision_enter: break;
    }
    const Collision collision{&other.object(), &other, other.attached_body(), event.point,
                              first ? event.normal : -event.normal, event.relative_speed};
    listener.on_collision_enter(collision);
}

/// Still there: not destroyed, nor waiting to be.
bool present(const Collider* collider) { return collider != nullptr && !doomed(collider->object()); }

/// Tells one side of a pair. Both colliders must take part when the side is first told; after that,
/// every listener of the side hears the event even if an earlier one switched a collider off (the bus's
/// scripts each answer one volume it enters, and the first to answer may deactivate it), while a
/// collider that is destroyed silences the rest.
void tell_side(const ContactTracker::Event& event, bool first) {
    const Ref<Collider>& self_ref = first ? event.first : event.second;
    const Ref<Collider>& other_ref = first ? event.second : event.first;
    if (!reachable(self_ref.get()) || !reachable(other_ref.get())) return;
    for (const Ref<Behaviour>& ref : listeners(*self_ref)) {
        Behaviour* listener = ref.get();
        Collider* self = self_ref.get();
        Collider* other = other_ref.get();
        if (listener == nullptr || !listener->is_active_and_enabled() || doomed(listener->object())) continue;
        if (!present(self) || !present(other)) return;
        tell(*listener, event, *other, first);
    }
}

/// How many bodies ahead a walk over them asks memory for: a town's thousands of held cars lie all
/// over it, and the waits for them overlap.
constexpr std::size_t prefetch_ahead = 8;

/// Asks memory for the parts of a Bullet body that its motion and bounds are worked out from.
void ask_for(const btRigidBody& body) {
    const char* start = reinterpret_cast<const char*>(&body);
    for (std::size_t offset = 0; offset < sizeof(btCollisionObject); offset += 64) __builtin_prefetch(start + offset);
}

/// The bodies in Bullet's order of collision objects, which is the order its islands and solver take
/// them in, worked out again only after something joined or left the world (a leaver's place goes to
/// the last object of Bullet's list).
class BodiesInWorldOrder {
public:
    BodiesInWorldOrder(const std::vector<RigidBody*>& bodies, const std::uint64_t& membership)
        : bodies_(bodies), membership_(membership) {}

    /// The bodies now in the world, in joining order.
    const std::vector<RigidBody*>& joined() const { return bodies_; }

    /// The bodies now in the world, sorted by their index in Bullet's list.
    const std::vector<btRigidBody*>& sorted() {
        if (sorted_membership_ == membership_) return sorted_;
        sorted_.clear();
        for (RigidBody* body : bodies_) sorted_.push_back(&body->bullet_body());
        std::sort(sorted_.begin(), sorted_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        sorted_membership_ = membership_;
        return sorted_;
    }

private:
    const std::vector<RigidBody*>& bodies_;
    const std::uint64_t& membership_;
    std::optional<std::uint64_t> sorted_membership_;
    std::vector<btRigidBody*> sorted_;
};

/// Bullet's islands, numbered over the bodies only. Bullet's own manager walks every collision object
/// twice a step to number the moving ones and mark the rest; a fixed collider's marks never change
/// (no island, no solver body, no swept hit), so walking the thousands of them only waits on memory.
class BodyIslands : public btSimulationIslandManager {
public:
    explicit BodyIslands(BodiesInWorldOrder& bodies) : bodies_(bodies) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* object : bodies_.sorted()) {
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(btScalar(1));
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* /*world*/) override {
        int index = 0;
        for (btCollisionObject* object : bodies_.sorted()) {
            if (!object->isStaticOrKinematicObject()) {
                object->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
                object->setCompanionId(-1);
                ++index;
            } else {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
            }
        }
    }

private:
    BodiesInWorldOrder& bodies_;
};

/// Bullet's world, bringing bounds up to date and numbering islands for the bodies only. Bullet's own
/// loops ask every collision object whether it is awake, and the thousands of fixed colliders never
/// are: they sleep for good and, being static, nothing wakes them. The bodies are taken in Bullet's
/// order, as its loops would.
///
/// A held body's motion is saved in the same walk, just before its bounds: nothing Bullet does between
/// the two looks at a held body, and a town's thousands of held cars are then read once a step, not twice.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(btCollisionDispatcher& dispatcher, btBroadphaseInterface& broadphase, btConstraintSolver& solver,
              btCollisionConfiguration& configuration, const std::vector<RigidBody*>& bodies,
              const std::uint64_t& membership, std::vector<const btCollisionObject*>& regrown)
        : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration),
          bodies_(bodies, membership),
          regrown_(regrown) {
        // Bullet made its own manager and frees whatever m_islandManager holds as it made it.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        void* room = btAlignedAlloc(sizeof(BodyIslands), 16);
        m_islandManager = new (room) BodyIslands(bodies_);
    }

    void updateAabbs() override {
        if (getForceUpdateAllAabbs()) {
            save_held_motion();
            btDiscreteDynamicsWorld::updateAabbs();
            for (RigidBody* body : bodies_.joined()) regrown_.push_back(&body->bullet_body());
            return;
        }
        const std::vector<btRigidBody*>& bodies = bodies_.sorted();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody* body = bodies[i];
            if (i + prefetch_ahead < bodies.size()) ask_for(*bodies[i + prefetch_ahead]);
            if (motion_pending_ && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
                body->saveKinematicState(step_time_);
            }
            if (!body->isActive()) continue;
            // Bounds stretched ahead of a car change once in a dozen steps: only then is it filed again
            // for rays, and the leaf is at hand here, where Bullet has just read it.
            const btDbvtVolume before = leaf_of(*body).volume;
            updateSingleAabb(body);
            const btDbvtVolume& after = leaf_of(*body).volume;
            if (after.Mins() != before.Mins() || after.Maxs() != before.Maxs()) regrown_.push_back(body);
        }
        motion_pending_ = false;
    }

    // Only bodies are kinematic, and each keeps its own state, so the world's thousands of fixed
    // colliders need not be walked to find them. Saved in the bounds' walk of the same step.
    void saveKinematicState(btScalar time_step) override {
        step_time_ = time_step;
        motion_pending_ = true;
    }

private:
    static const btDbvtNode& leaf_of(const btCollisionObject& object) {
        return *static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf;
    }

    void save_held_motion() {
        if (!motion_pending_) return;
        for (RigidBody* body : bodies_.joined()) {
            btRigidBody& bullet = body->bullet_body();
            if (bullet.getActivationState() != ISLAND_SLEEPING && bullet.isKinematicObject()) {
                bullet.saveKinematicState(step_time_);
            }
        }
        motion_pending_ = false;
    }

    BodiesInWorldOrder bodies_;
    std::vector<const btCollisionObject*>& regrown_;
    btScalar step_time_ = 0;
    bool motion_pending_ = false;
};
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<OverlapFilter>()),
      world_(std::make_unique<StepWorld>(*dispatcher_, *broadphase_, *solver_, *configuration_, bodies_, membership_,
                                          regrown_)) {
    // Static objects keep their bounds; they are refreshed one by one when a script moves them
    // (`refresh_bounds`), so that the broadphase can keep them in its tree of objects that never move.
    world_->setForceUpdateAllAabbs(false);
    // A moving body's bounds reach half its size ahead of it, so that a held car moved a little each
    // step by a script is reinserted into the broadphase's tree every dozen steps, not every step.
    static_cast<btDbvtBroadphase&>(*broadphase_).setVelocityPrediction(velocity_prediction);
    world_->setGravity(btVector3(0, -gravity, 0));
    world_->getSolverInfo().m_linearSlop = resting_depth;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    for (const auto& root : engine.roots()) adopt(*root);
}

PhysicsWorld::~PhysicsWorld() {
    // Survivors of a scene load may still be here if the next world has not taken them yet.
    while (!bodies_.empty()) remove_body(*bodies_.back());
    while (!colliders_.empty()) remove_collider(*colliders_.back());
}

void PhysicsWorld::adopt(Object& object) {
    // Each component leaves the world it was in (the one being replaced) and joins this one.
    for (const auto& component : object.components()) {
        if (auto* body = dynamic_cast<RigidBody*>(component.get()); body != nullptr && body->attached_) {
            body->refresh(*this);
        } else if (auto* collider = dynamic_cast<Collider*>(component.get()); collider != nullptr && collider->attached_) {
            collider->refresh(*this);
        }
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) adopt(object.child(i));
}

void PhysicsWorld::add_body(RigidBody& body) {
    ++membership_;
    world_->addRigidBody(&body.bullet_body(), body.group(), body.mask());
    // A moving body is filed again after every step; a static one only when moved.
    ray_grid_.add(body.bullet_body(), body.owner_, body.type() != BodyType::static_body);
    for (const auto& action : body.actions_) world_->addAction(action.get());
    bodies_.push_back(&body);
    body.world_ = this;
}

void PhysicsWorld::remove_body(RigidBody& body) {
    ++membership_;
    for (const auto& action : body.actions_) world_->removeAction(action.get());
    ray_grid_.remove(body.bullet_body());
    world_->removeRigidBody(&body.bullet_body());
    std::erase(bodies_, &body);
    body.world_ = nullptr;
}

void PhysicsWorld::add_collider(Collider& collider, int group, int mask) {
    ++membership_;
    world_->addCollisionObject(&collider.bullet_object(), group, mask);
    ray_grid_.add(collider.bullet_object(), collider.owner_, false);
    colliders_.push_back(&collider);
    collider.world_ = this;
    // The tree tells of moves above fixed colliders only: one riding on a body moves with it.
    if (collider.owner_.body != nullptr) riders_.push_back(&collider);
    else collider.object().count_fixed_collider(1);
}

void PhysicsWorld::remove_collider(Collider& collider) {
    ++membership_;
    ray_grid_.remove(collider.bullet_object());
    world_->removeCollisionObject(&collider.bullet_object());
    take_out(colliders_, &collider);
    collider.world_ = nullptr;
    if (!take_out(riders_, &collider)) collider.object().count_fixed_collider(-1);
}

void PhysicsWorld::refresh_bounds(btCollisionObject& object) {
    world_->updateSingleAabb(&object);
    ray_grid_.refile(object);
}

void PhysicsWorld::step(double dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (i + prefetch_ahead < bodies_.size()) __builtin_prefetch(bodies_[i + prefetch_ahead]);
        if (i + prefetch_ahead / 2 < bodies_.size()) __builtin_prefetch(&bodies_[i + prefetch_ahead / 2]->object());
        bodies_[i]->push_pose();
        bodies_[i]->remember_velocity();
    }
    // Thousands of buildings, trees and lamps never move: only a move the object tree reported
    // makes them look at their poses again. The few riding on a body look every step.
    if (synced_collider_moves_ != engine_.fixed_collider_moves()) {
        for (Collider* collider : colliders_) collider->push_pose();
        synced_collider_moves_ = engine_.fixed_collider_moves();
    } else {
        for (Collider* collider : riders_) collider->push_pose();
    }
    // One Bullet step of exactly dt: no sub-steps, no interpolation.
    regrown_.clear();
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    if (dynamic_membership_ != membership_) {
        dynamic_.clear();
        for (RigidBody* body : bodies_) {
            if (body->type() == BodyType::dynamic) dynamic_.push_back(body);
        }
        dynamic_membership_ = membership_;
    }
    for (RigidBody* body : dynamic_) body->pull_pose();
    // Bullet changes the bounds of moving bodies in its bounds' walk alone (static ones sleep for good).
    for (const btCollisionObject* object : regrown_) ray_grid_.refile(*object);
    contacts_.collect(*dispatcher_);
}

void PhysicsWorld::dispatch_contacts() {
    for (const ContactTracker::Event& event : contacts_.take_events()) {
        tell_side(event, true);
        tell_side(event, false);
    }
}

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float max_distance) const {
    if (!is_finite(origin) || !is_finite(direction) || std::isnan(max_distance)) {
        engine_.log("physics: refused a ray cast with a non-finite origin, direction or distance");
        return std::nullopt;
    }
    const float length = glm::length(direction);
    if (length <= 0.0f || max_distance <= 0.0f) return std::nullopt;
    const float reach = std::min(max_distance, longest_ray);
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + direction / length * reach);
    ClosestColliderRay ray(from, to);
    ray.cast(*broadphase_, ray_grid_, ray_candidates_);
    Collider* collider = ray.collider();
    if (collider == nullptr) return std::nullopt;
    RigidBody* body = collider->attached_body();
    const float fraction = ray.fraction();
    return RayHit{collider, &collider->object(), body != nullptr ? &body->object() : &collider->object(),
                  to_glm(from.lerp(to, fraction)), to_glm(ray.normal()), fraction * reach};
}

}  // namespace bw
