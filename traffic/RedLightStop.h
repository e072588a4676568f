#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

#include <vector>

namespace busway {

class MySimpleWpSystem;
class StopTraffic;

/// A traffic car's respect for the lights, beside its `MySimpleWpSystem` and after its
/// `StopTraffic`: after each frame's updates, a car whose front is within `stop_reach` metres before
/// the stop line of one of its `lights` halts there while that light is red, and at yellow unless it
/// is already within `commit_reach` of the line (too close to stop, it clears the crossing). A car
/// also waits behind a car that its halt probe meets while that one waits at a light, so a queue
/// forms behind the line. At green a car that turns left there waits at the line while a bus comes the
/// other way within `yield_reach` of it, as a driver turning across the oncoming lane must; otherwise
/// it leaves the flags to the halt probe, which lets the car go on.
class RedLightStop : public bw::Script<RedLightStop> {
public:
    static constexpr const char* script_name = "RedLightStop";
    static void describe(bw::ScriptBuilder<RedLightStop>& s);

    /// The light sites on the car's route: each stands on its stop line facing the approach's
    /// traffic, with its phase in a `LightState` of a child. Sites stand where they were built.
    std::vector<bw::ObjectRef> lights;
    float half_length = 2.3f;   ///< m from the car's centre to its front
    float stop_reach = 2.5f;    ///< m before the line within which the car halts
    float commit_reach = 1.0f;  ///< m before the line within which a yellow no longer halts it
    float lane_reach = 4.0f;    ///< m beside the line's middle that still count as its approach
    float yield_reach = 45.0f;  ///< m past the line within which an oncoming bus is let by before a left turn

    /// After the frame's updates and the halt probe: holds the car at a red or yellow line.
    void late_update() override;

    /// The car stood at a stop line, or behind a car that did, at the latest look.
    bool waiting() const { return waiting_; }

    /// Notes where each light's line lies.
    void start() override;

private:
    /// A light's stop line on the ground: its middle and the way its traffic drives.
    struct Line {
        glm::vec2 at{0.0f};
        glm::vec2 way{0.0f, 1.0f};
    };
    bool must_wait_at_line();
    bool behind_waiting_car();
    /// The car's route turns left past the line at `line`.
    bool turns_left_at(const Line& line) const;
    /// A bus faces `line` from across its crossing in the oncoming lanes, within `yield_reach`.
    bool bus_oncoming(const Line& line) const;

    bw::Ref<MySimpleWpSystem> mover_;
    bw::Ref<StopTraffic> probe_;
    bool waiting_ = false;
    std::vector<Line> lines_;  ///< one a light, in order; read once, as the sites never move
};

}  // namespace busway
