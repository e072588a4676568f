#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/LightState.h"

#include <vector>

namespace busway {

/// Runs a traffic light: red, then green, then yellow, then red again, for the given game seconds
/// each, starting `offset_seconds` into the cycle. In each phase only that phase's child is active
/// (its collider carries the phase's tag, which the bus's indicator reads), the light's `LightState`
/// shows it, and the approach's "Stop" volumes are active while the light is red; a volume that a
/// bus switched off by running the red comes back at the next red.
class TrafficLightCycle : public bw::Script<TrafficLightCycle> {
public:
    static constexpr const char* script_name = "TrafficLightCycle";
    static void describe(bw::ScriptBuilder<TrafficLightCycle>& s);

    bw::ObjectRef red_phase;     ///< the child tagged "red", active while red
    bw::ObjectRef yellow_phase;  ///< the child tagged "yellow"
    bw::ObjectRef green_phase;   ///< the child tagged "green"
    std::vector<bw::ObjectRef> stop_volumes;  ///< active while red
    double red_seconds = 12.0;    ///< game seconds of each phase
    double green_seconds = 9.0;   ///< game seconds
    double yellow_seconds = 3.0;  ///< game seconds
    double offset_seconds = 0.0;  ///< where in the cycle the light starts

    /// Shows the phase the light starts in.
    void start() override;
    /// Moves the cycle on by the frame's game time.
    void update() override;

    /// The phase at `seconds` of game time since the light started.
    bw::LightPhase phase_at(double seconds) const;

private:
    void show(bw::LightPhase phase);
    /// Game seconds since the light started at which the phase after the one at `seconds` begins.
    double change_after(double seconds) const;

    double elapsed_ = 0.0;
    double next_change_ = 0.0;
    bool shown_ = false;
    bw::LightPhase shown_phase_ = bw::LightPhase::red;
};

}  // namespace busway
