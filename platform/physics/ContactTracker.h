#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class btDispatcher;
class btManifoldPoint;
class btPersistentManifold;

namespace bw {

class Collider;
class RigidBody;

/// Which pairs of colliders touch, step after step, read from Bullet's narrow phase after each step.
/// A pair is keyed by the registry ids of its two colliders, lower first, and every list it keeps or
/// hands out is in that order, so reports never depend on where things sit in memory.
///
/// A pair touches (or overlaps, for a trigger) while one of its contact points has a distance of zero
/// or less; Bullet also keeps points a little apart, which do not count. Triggers are read from the
/// dispatcher's own manifolds like every other pair, which hold the narrow phase of the very step the
/// broadphase pair appears in (a pair-caching ghost's manifolds would trail it by a step). Bullet runs
/// its narrow phase before it moves the bodies, so what a step reports is the overlap of the poses the
/// step started from.
class ContactTracker {
public:
    /// What an event reports.
    enum class Kind { trigger_enter, trigger_stay, collision_enter };

    /// One report for one pair; `first` has the lower id.
    struct Event {
        Kind kind;
        Ref<Collider> first;
        Ref<Collider> second;
        glm::vec3 point{0.0f};        ///< world, metres
        glm::vec3 normal{0.0f};       ///< unit, from `second` towards `first`
        float relative_speed = 0.0f;  ///< m/s at the point, just before the step
    };

    /// Reads the contacts of the step just taken; replaces the events of the step before.
    void collect(btDispatcher& dispatcher);
    /// Forgets every pair of the collider, which then starts afresh: called when it stops taking part.
    void forget(const Collider& collider);
    /// The events of the last step, in pair order; empties the list.
    std::vector<Event> take_events();

private:
    struct Key {
        std::uint64_t first;
        std::uint64_t second;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct Touch {
        Key key;
        Collider* first;
        Collider* second;
        const RigidBody* first_body;   ///< nullptr when static
        const RigidBody* second_body;
        float distance;
        glm::vec3 point;
        glm::vec3 normal;  ///< towards `first`
    };

    void gather(const btPersistentManifold& manifold, std::vector<Touch>& touches) const;
    void track(const Touch& deepest, std::vector<Key>& now);
    bool was_touching(const Key& key) const;
    /// Of the two bodies at the touch's point, as they moved before the step.
    static float relative_speed(const Touch& touch);

    std::vector<Key> touching_;  ///< sorted
    std::vector<Event> events_;
};

}  // namespace bw
