/*
 * Turns Bullet's contact manifolds into at most one event per pair of colliders and step.
 * `collect` gathers the touching points, keeps the deepest of each pair and compares the pairs
 * with those of the step before, held in `touching_`. It has to run once after each step, and
 * `take_events` before the next `collect`, which drops whatever was not taken.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionOwner.h"
#include "platform/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <utility>

namespace bw {

namespace {
// The index fills the high half, so ids sort by index first: index 2, generation 5 gives
// 0x0000000200000005.
std::uint64_t stable_id(const Collider& collider) {
    return (std::uint64_t{collider.id().index} << 32) | collider.id().generation;
}
}  // namespace


void ContactTracker::collect(btDispatcher& dispatcher) {
    events_.clear();
    std::vector<Touch> touches;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        gather(*dispatcher.getManifoldByIndexInternal(i), touches);
    }
    // One pair may be spread over several manifolds; sorting brings its touches together. It also
    // leaves `now` in key order, which the binary search of the next step relies on.
    std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    std::vector<Key> now;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        // Sorted by key, then by distance: the first touch of each pair is its deepest.
        if (i == 0 || touches[i].key != touches[i - 1].key) track(touches[i], now);
    }
    // Replaced only after the loop, since `track` still asks about the step before.
    touching_ = std::move(now);
}

void ContactTracker::gather(const btPersistentManifold& manifold, std::vector<Touch>& touches) const {
    const CollisionOwner* owner0 = owner_of(*manifold.getBody0());
    const CollisionOwner* owner1 = owner_of(*manifold.getBody1());
    if (owner0 == nullptr || owner1 == nullptr) return;
    const std::size_t first_of_manifold = touches.size();
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& contact = manifold.getContactPoint(p);
        if (contact.getDistance() > 0.0f) continue;
        Collider* a = owner0->collider_at(contact.m_index0);
        Collider* b = owner1->collider_at(contact.m_index1);
        if (a == nullptr || b == nullptr || a == b) continue;
        Touch touch{{stable_id(*a), stable_id(*b)}, a, b, owner0->body, owner1->body, contact.getDistance(),
                    to_glm((contact.getPositionWorldOnA() + contact.getPositionWorldOnB()) * 0.5f),
                    to_glm(contact.m_normalWorldOnB)};  // Bullet's normal is on B, pointing towards A
        // With ids 9 and 4 the key becomes {4, 9}; the normal pointed towards 9's collider, so it
        // is turned to face the new first one.
        if (touch.key.second < touch.key.first) {
            std::swap(touch.key.first, touch.key.second);
            std::swap(touch.first, touch.second);
            std::swap(touch.first_body, touch.second_body);
            touch.normal = -touch.normal;
        }
        // A manifold nearly always holds a single pair: keep only its deepest point.
        if (touches.size() > first_of_manifold && touches.back().key == touch.key) {
            // Only the last touch is compared, so pairs that alternate within a manifold leave
            // duplicates for `collect` to drop.
            if (touch.distance < touches.back().distance) touches.back() = touch;
            continue;
        }
        touches.push_back(touch);
    }
}

void ContactTracker::track(const Touch& deepest, std::vector<Key>& now) {
    const bool trigger = deepest.first->is_trigger() || deepest.second->is_trigger();
    const bool was = was_touching(deepest.key);
    now.push_back(deepest.key);
    // A solid pair reports its first step only, but its key is already in `now`, so it still
    // counts as touching next time.
    if (was && !trigger) return;
    const Kind kind = !trigger ? Kind::collision_enter : was ? Kind::trigger_stay : Kind::trigger_enter;
    const float speed = trigger ? 0.0f : relative_speed(deepest);
    events_.push_back(
        {kind, Ref<Collider>(deepest.first), Ref<Collider>(deepest.second), deepest.point, deepest.normal, speed});
}

float ContactTracker::relative_speed(const Touch& touch) {
    const auto velocity = [&](const RigidBody* body) {
        return body == nullptr ? glm::vec3(0.0f) : body->velocity_before_step_at(touch.point);
    };
    // The whole difference counts, not just the part along the normal: 10 m/s against a static
    // collider gives 10.
    return glm::length(velocity(touch.first_body) - velocity(touch.second_body));
}

bool ContactTracker::was_touching(const Key& key) const {
    return std::binary_search(touching_.begin(), touching_.end(), key);
}

void ContactTracker::forget(const Collider& collider) {
    const std::uint64_t id = stable_id(collider);
    // Erasing keeps the rest sorted. Events already collected stay; a pair still touching at the
    // next `collect` enters again.
    std::erase_if(touching_, [id](const Key& key) { return key.first == id || key.second == id; });
}

std::vector<ContactTracker::Event> ContactTracker::take_events() { return std::exchange(events_, {}); }

}  // namespace bw
