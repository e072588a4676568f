#pragma once

namespace bw::collision_group {

/// Bullet's default group: queries we do not write ourselves, such as a raycast vehicle's wheel rays,
/// use it. It sees every solid collider and no trigger, so a flat trigger on the road is never driven on.
inline constexpr int bullet_default = 1;
inline constexpr int fixed = 1 << 6;      ///< static colliders and static bodies
inline constexpr int dynamic = 1 << 7;    ///< dynamic bodies
inline constexpr int kinematic = 1 << 8;  ///< kinematic (held) bodies
inline constexpr int sensor = 1 << 9;     ///< trigger colliders
inline constexpr int query = 1 << 10;     ///< the world's own ray casts, which see triggers too

inline constexpr int bodies = dynamic | kinematic;
/// Static against static never meets, so neither pays for a pair nor reports one.
inline constexpr int fixed_mask = bodies | query | bullet_default;
inline constexpr int body_mask = fixed | bodies | sensor | query | bullet_default;
/// A held body is moved by scripts, never pushed, so it neither meets nor reports the static world
/// (a held bus standing on the road costs no contact pair).
inline constexpr int kinematic_mask = body_mask & ~fixed;
/// A trigger sees the colliders of rigid bodies only: never a static collider, never another trigger.
inline constexpr int sensor_mask = bodies | query;
inline constexpr int query_mask = fixed | bodies | sensor;

}  // namespace bw::collision_group
