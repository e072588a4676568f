#pragma once

#include <LinearMath/btVector3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class btBroadphaseProxy;
class btBroadphaseRayCallback;
class btCollisionObject;

namespace bw {

struct CollisionOwner;

/// Every collision object of a world filed by the cells of a flat grid over the ground (X and Z) that
/// its broadphase bounds cover, so that a short ray finds what it may meet in a few cells instead of
/// walking Bullet's trees, which costs ever more as a town fills with moving cars. The grid only finds
/// candidates: each is kept only when the ray crosses the bounds the broadphase holds for it now, with
/// Bullet's own test, so a ray finds exactly the objects that Bullet's tree walk would.
///
/// What is too big for the grid's cells (a ground tile, a long road) is filed in the cells of a
/// coarser one; only what is too big for those too is tested by every ray.
///
/// Bullet changes an object's bounds when it is added, when its bounds are brought up to date (for
/// an active body in every step), and when it shrinks them to fit; the world refiles an object after
/// each of the first two, so the cells filed always cover its bounds.
class RayGrid {
public:
    /// Files an object just added to the broadphase; `owner` keeps where. A `followed` object is filed
    /// again after every step (the world's moving bodies), so its filed bounds are always Bullet's own.
    void add(const btCollisionObject& object, CollisionOwner& owner, bool followed);
    /// Forgets an object about to leave the broadphase.
    void remove(const btCollisionObject& object);
    /// Files an object again after the broadphase may have moved or grown its bounds.
    void refile(const btCollisionObject& object);

    /// Appends to `found` the proxy of every object whose broadphase bounds the ray from `from` to
    /// `to` (world metres) crosses, each once, in no set order. Returns false, and appends nothing, for
    /// a ray that spans too many cells to be worth it here: the caller walks Bullet's trees instead.
    bool gather(const btVector3& from, const btVector3& to, const btBroadphaseRayCallback& ray,
                std::vector<const btBroadphaseProxy*>& found) const;

private:
    /// Cells from (x0, z0) to (x1, z1), both included, of the fine grid (level 0) or the coarse one
    /// (level 1); a wide object is in none of them.
    struct Cells {
        std::int32_t x0 = 0;
        std::int32_t z0 = 0;
        std::int32_t x1 = -1;
        std::int32_t z1 = -1;
        bool wide = false;
        int level = 0;

        bool operator==(const Cells&) const = default;
    };
    /// The broadphase's bounds of an object when it was last filed. Bullet may shrink them since (it
    /// does for objects that rest), never grow them, so they hold the bounds it has now.
    struct Bounds {
        btVector3 low{0, 0, 0};
        btVector3 high{0, 0, 0};

        bool operator==(const Bounds& other) const { return low == other.low && high == other.high; }
    };
    struct Entry {
        const btBroadphaseProxy* proxy = nullptr;
        CollisionOwner* owner = nullptr;
        Bounds bounds;
        Cells cells;
        bool followed = false;
        mutable std::uint32_t seen = 0;  ///< the last query that found it
    };
    /// An object's place in one cell, with the cell and the bounds, so that passing over an object of
    /// another cell or one the ray misses costs no look at the object.
    struct Filing {
        Bounds bounds;
        std::int32_t x = 0;
        std::int32_t z = 0;
        int slot = 0;
        int level = 0;
    };

    static Bounds bounds_of(const btBroadphaseProxy& proxy);
    static Cells cells_of(const Bounds& bounds);
    /// The bucket that holds cell (x, z) of a level; the number of buckets is a power of two.
    std::size_t bucket_of(std::int32_t x, std::int32_t z, int level) const;
    Filing& filing_of(int slot, std::int32_t x, std::int32_t z, int level);
    void file(int slot);
    void unfile(int slot);
    void grow();

    std::vector<Entry> entries_;
    std::vector<int> wide_;                     ///< slots of objects too wide for the cells
    std::vector<std::vector<Filing>> buckets_;  ///< cells of both levels hashed into buckets; a bucket may hold several cells
    std::array<std::int64_t, 2> filed_{};       ///< filings in the buckets, by level
    mutable std::uint32_t query_ = 0;           ///< counts queries, so that an object is found once in each
};

}  // namespace bw
