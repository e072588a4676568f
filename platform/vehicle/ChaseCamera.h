#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace bw {

/// Keeps its own object behind and above a target, looking at it, and swings round after the target's
/// heading. Changes of heading, height and side are eased in `late_update` by an exponential decay over
/// real (unscaled) frame time: the result does not depend on the frame rate, and the camera keeps
/// settling while the game is paused or slowed down, since it only presents what physics did.
class ChaseCamera : public Script<ChaseCamera> {
public:
    static constexpr const char* script_name = "ChaseCamera";
    static void describe(ScriptBuilder<ChaseCamera>& s);

    /// What the camera follows while it is active in the hierarchy.
    ObjectRef target;
    /// The others it may follow, for a scene that holds several buses and shows one: with `target`
    /// unbound or inactive, the camera follows the first of these that is active. With none to follow
    /// it stays put; each change of what it follows places it at once, without easing.
    std::vector<ObjectRef> targets;
    float height = 4.0f;      ///< m above the target's origin
    float distance = 10.0f;   ///< m behind the target, measured flat
    float aim_height = 1.5f;  ///< m above the target's origin the camera looks at
    /// 1/s: in t seconds the camera closes 1 - e^(-rate × t) of the turn or rise still to go.
    float follow_rate = 4.0f;

    /// The height the camera settles at, in metres above the target (a tunnel lowers it).
    void set_third_person_height(float metres) { height = metres; }
    /// -1 looks to the target's left, +1 to its right, 0 ahead; other values are clamped.
    void look_side(int side);

    void late_update() override;

private:
    /// The active one of `target` and `targets`, or nullptr.
    Object* followed() const;
    /// Degrees about +Y the camera looks along: the target's heading, turned by the side looked to.
    float wanted_yaw(const Object& followed) const;

    int side_ = 0;
    ObjectRef placed_behind_;  ///< what the camera followed last frame
    float yaw_ = 0.0f;   ///< degrees
    float rise_ = 0.0f;  ///< m above the target, eased toward `height`
};

}  // namespace bw
