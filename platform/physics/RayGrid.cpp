#include "platform/physics/RayGrid.h"

#include "platform/physics/CollisionOwner.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
/// Metres a side of a fine cell: a car and its stretched bounds take one to four.
constexpr btScalar cell_size = 8.0f;
/// Fine cells a side of a coarse cell, so that a 200 m ground tile or a long road takes a few.
constexpr btScalar coarse_share = 16.0f;
constexpr int levels = 2;
/// An object over more cells than this of the fine grid goes to the coarse one; over more than this
/// of the coarse one too, it is tested by every ray instead.
constexpr std::int64_t most_cells_of_object = 64;
/// A ray over more cells than this walks Bullet's trees instead; it is rare (a look far ahead).
constexpr std::int64_t most_cells_of_ray = 64;
constexpr std::size_t fewest_buckets = 1024;
/// Buckets kept for each object filed, so that few cells share a bucket.
constexpr std::size_t buckets_per_object = 4;
/// Cell numbers stay far inside 32 bits, so that no sum or count of them overflows.
constexpr btScalar farthest_cell = 1 << 28;
/// The ray's reach over the ground is widened by this, in metres and as a share of its coordinates,
/// so that no bounds Bullet's test lets through by rounding lie outside the cells looked in.
constexpr btScalar rounding_margin = 0.01f;
constexpr btScalar rounding_share = 1.0e-5f;

std::int32_t cell_at(btScalar coordinate, int level) {
    const btScalar size = level == 0 ? cell_size : cell_size * coarse_share;
    return static_cast<std::int32_t>(std::clamp(std::floor(coordinate / size), -farthest_cell, farthest_cell));
}

std::int64_t cell_count(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1) {
    return (std::int64_t{x1} - x0 + 1) * (std::int64_t{z1} - z0 + 1);
}

const btDbvtVolume& volume_of(const btBroadphaseProxy& proxy) {
    return static_cast<const btDbvtProxy&>(proxy).leaf->volume;
}

/// Bullet's own test of a ray against a node of its trees (`btDbvt::rayTestInternal`).
bool crosses(const btVector3& from, const btBroadphaseRayCallback& ray, const btVector3& low, const btVector3& high) {
    const btVector3 bounds[2] = {low, high};
    btScalar entry = 1;
    return btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, entry, 0, ray.m_lambda_max);
}

int slot_of(const btCollisionObject& object) { return owner_of(object)->ray_slot; }
}  // namespace

RayGrid::Bounds RayGrid::bounds_of(const btBroadphaseProxy& proxy) {
    const btDbvtVolume& volume = volume_of(proxy);
    return {volume.Mins(), volume.Maxs()};
}

RayGrid::Cells RayGrid::cells_of(const Bounds& bounds) {
    const btVector3& low = bounds.low;
    const btVector3& high = bounds.high;
    // Bounds of no size one way (an empty compound has them) are tested by every ray, as Bullet would.
    const bool sound = std::isfinite(low.x()) && std::isfinite(low.z()) && std::isfinite(high.x()) &&
                       std::isfinite(high.z()) && low.x() <= high.x() && low.z() <= high.z();
    if (!sound) return Cells{.wide = true};
    for (int level = 0; level < levels; ++level) {
        const Cells cells{.x0 = cell_at(low.x(), level),
                          .z0 = cell_at(low.z(), level),
                          .x1 = cell_at(high.x(), level),
                          .z1 = cell_at(high.z(), level),
                          .level = level};
        if (cell_count(cells.x0, cells.z0, cells.x1, cells.z1) <= most_cells_of_object) return cells;
    }
    return Cells{.wide = true};
}

std::size_t RayGrid::bucket_of(std::int32_t x, std::int32_t z, int level) const {
    const std::uint32_t hash = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(z) * 0x85EBCA77u ^
                               static_cast<std::uint32_t>(level) * 0xC2B2AE3Du;
    return hash & (buckets_.size() - 1);
}

RayGrid::Filing& RayGrid::filing_of(int slot, std::int32_t x, std::int32_t z, int level) {
    std::vector<Filing>& filings = buckets_[bucket_of(x, z, level)];
    return *std::find_if(filings.begin(), filings.end(), [&](const Filing& f) {
        return f.slot == slot && f.x == x && f.z == z && f.level == level;
    });
}

void RayGrid::add(const btCollisionObject& object, CollisionOwner& owner, bool followed) {
    const int slot = static_cast<int>(entries_.size());
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    const Bounds bounds = bounds_of(proxy);
    entries_.push_back({&proxy, &owner, bounds, cells_of(bounds), followed});
    owner.ray_slot = slot;
    if (entries_.size() * buckets_per_object > buckets_.size()) {
        grow();
    } else {
        file(slot);
    }
}

void RayGrid::remove(const btCollisionObject& object) {
    const int slot = slot_of(object);
    const int last = static_cast<int>(entries_.size()) - 1;
    unfile(slot);
    entries_[static_cast<std::size_t>(slot)].owner->ray_slot = -1;
    if (slot != last) {
        unfile(last);
        entries_[static_cast<std::size_t>(slot)] = entries_.back();
        entries_[static_cast<std::size_t>(slot)].owner->ray_slot = slot;
        file(slot);
    }
    entries_.pop_back();
}

void RayGrid::refile(const btCollisionObject& object) {
    const int slot = slot_of(object);
    Entry& entry = entries_[static_cast<std::size_t>(slot)];
    const Bounds bounds = bounds_of(*entry.proxy);
    if (bounds == entry.bounds) return;
    const Cells cells = cells_of(bounds);
    if (cells != entry.cells || cells.wide) {
        unfile(slot);
        entry.bounds = bounds;
        entry.cells = cells;
        file(slot);
        return;
    }
    entry.bounds = bounds;
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
        for (std::int32_t z = cells.z0; z <= cells.z1; ++z) filing_of(slot, x, z, cells.level).bounds = bounds;
    }
}

void RayGrid::file(int slot) {
    const Entry& entry = entries_[static_cast<std::size_t>(slot)];
    const Cells& cells = entry.cells;
    if (cells.wide) {
        wide_.push_back(slot);
        return;
    }
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
        for (std::int32_t z = cells.z0; z <= cells.z1; ++z) {
            buckets_[bucket_of(x, z, cells.level)].push_back({entry.bounds, x, z, slot, cells.level});
        }
    }
    filed_[static_cast<std::size_t>(cells.level)] += cell_count(cells.x0, cells.z0, cells.x1, cells.z1);
}

void RayGrid::unfile(int slot) {
    const Cells& cells = entries_[static_cast<std::size_t>(slot)].cells;
    if (cells.wide) {
        *std::find(wide_.begin(), wide_.end(), slot) = wide_.back();
        wide_.pop_back();
        return;
    }
    for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
        for (std::int32_t z = cells.z0; z <= cells.z1; ++z) {
            std::vector<Filing>& filings = buckets_[bucket_of(x, z, cells.level)];
            filing_of(slot, x, z, cells.level) = filings.back();
            filings.pop_back();
        }
    }
    filed_[static_cast<std::size_t>(cells.level)] -= cell_count(cells.x0, cells.z0, cells.x1, cells.z1);
}

void RayGrid::grow() {
    buckets_.assign(std::max(fewest_buckets, 2 * buckets_.size()), {});
    wide_.clear();
    filed_ = {};
    for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot) file(slot);
}

bool RayGrid::gather(const btVector3& from, const btVector3& to, const btBroadphaseRayCallback& ray,
                     std::vector<const btBroadphaseProxy*>& found) const {
    const btScalar reach = std::max({std::abs(from.x()), std::abs(from.z()), std::abs(to.x()), std::abs(to.z())});
    const btScalar margin = rounding_margin + rounding_share * reach;
    const btScalar low_x = std::min(from.x(), to.x()) - margin;
    const btScalar low_z = std::min(from.z(), to.z()) - margin;
    const btScalar high_x = std::max(from.x(), to.x()) + margin;
    const btScalar high_z = std::max(from.z(), to.z()) + margin;
    if (cell_count(cell_at(low_x, 0), cell_at(low_z, 0), cell_at(high_x, 0), cell_at(high_z, 0)) > most_cells_of_ray) {
        return false;
    }
    if (++query_ == 0) {
        // After four billion rays the count starts again: no object may look found already.
        for (const Entry& entry : entries_) entry.seen = 0;
        query_ = 1;
    }
    // Called for an object whose filed bounds the ray crosses; the bounds Bullet holds now decide.
    const auto consider = [&](int slot) {
        const Entry& entry = entries_[static_cast<std::size_t>(slot)];
        if (entry.seen == query_) return;
        entry.seen = query_;
        if (!entry.followed) {
            const btDbvtVolume& volume = volume_of(*entry.proxy);
            if (!crosses(from, ray, volume.Mins(), volume.Maxs())) return;
        }
        found.push_back(entry.proxy);
    };
    for (const int slot : wide_) {
        const Bounds& bounds = entries_[static_cast<std::size_t>(slot)].bounds;
        if (crosses(from, ray, bounds.low, bounds.high)) consider(slot);
    }
    if (buckets_.empty()) return true;
    for (int level = 0; level < levels; ++level) {
        // A town of cars fills the fine grid only; the coarse one's buckets need no look then.
        if (filed_[static_cast<std::size_t>(level)] == 0) continue;
        const std::int32_t x1 = cell_at(high_x, level);
        const std::int32_t z0 = cell_at(low_z, level);
        const std::int32_t z1 = cell_at(high_z, level);
        for (std::int32_t x = cell_at(low_x, level); x <= x1; ++x) {
            for (std::int32_t z = z0; z <= z1; ++z) {
                for (const Filing& filing : buckets_[bucket_of(x, z, level)]) {
                    // A bucket also holds other cells' objects; those are found in their own cells.
                    if (filing.x == x && filing.z == z && filing.level == level &&
                        crosses(from, ray, filing.bounds.low, filing.bounds.high)) {
                        consider(filing.slot);
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace bw
