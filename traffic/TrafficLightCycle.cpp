/*
 * Turns accumulated game time into a light phase and pushes it to the scene only when it changes.
 * The phase is computed from total elapsed time, not stepped, and the time of the next change is
 * cached so that most frames return early. Both calculations wrap time the same way and must keep
 * the same phase order.
 */
#include "traffic/TrafficLightCycle.h"

#include "platform/core/Engine.h"

#include <cmath>
#include <limits>

namespace busway {

void TrafficLightCycle::describe(bw::ScriptBuilder<TrafficLightCycle>& s) {
    s.field("red_phase", &TrafficLightCycle::red_phase)
        .field("yellow_phase", &TrafficLightCycle::yellow_phase)
        .field("green_phase", &TrafficLightCycle::green_phase)
        .field("stop_volumes", &TrafficLightCycle::stop_volumes);
}

bw::LightPhase TrafficLightCycle::phase_at(double seconds) const {
    const double cycle = red_seconds + green_seconds + yellow_seconds;
    // The negated test also catches NaN; such a light stays red, as change_after then returns
    // infinity.
    if (!(cycle > 0.0)) return bw::LightPhase::red;
    // The inner fmod can be negative with a negative offset, so a cycle is added and wrapped
    // again: with a 24 s cycle, -5 becomes 19, which is green.
    const double at = std::fmod(std::fmod(seconds + offset_seconds, cycle) + cycle, cycle);
    if (at < red_seconds) return bw::LightPhase::red;
    if (at < red_seconds + green_seconds) return bw::LightPhase::green;
    return bw::LightPhase::yellow;
}

void TrafficLightCycle::start() {
    show(phase_at(elapsed_));
    next_change_ = change_after(elapsed_);
}

void TrafficLightCycle::update() {
    elapsed_ += engine().clock().delta_time;
    // Within a phase there is nothing to do; a town has hundreds of lights.
    if (shown_ && elapsed_ < next_change_) return;
    // A long frame may skip whole phases; recomputing still lands on the right one.
    const bw::LightPhase phase = phase_at(elapsed_);
    if (!shown_ || phase != shown_phase_) show(phase);
    next_change_ = change_after(elapsed_);
}

double TrafficLightCycle::change_after(double seconds) const {
    const double cycle = red_seconds + green_seconds + yellow_seconds;
    if (!(cycle > 0.0)) return std::numeric_limits<double>::infinity();
    const double at = std::fmod(std::fmod(seconds + offset_seconds, cycle) + cycle, cycle);
    double end = red_seconds;
    if (at >= red_seconds) end += green_seconds;
    if (at >= red_seconds + green_seconds) end = cycle;
    // With the defaults, 22 s into the cycle is yellow, end is 24, and the change comes 2 s later.
    return seconds + (end - at);
}

void TrafficLightCycle::show(bw::LightPhase phase) {
    set_shown(&TrafficLightCycle::red_phase, phase == bw::LightPhase::red);
    set_shown(&TrafficLightCycle::yellow_phase, phase == bw::LightPhase::yellow);
    set_shown(&TrafficLightCycle::green_phase, phase == bw::LightPhase::green);
    // Only a change of phase touches the volumes, so one switched off during a red stays off till the next.
    if (!shown_ || (phase == bw::LightPhase::red) != (shown_phase_ == bw::LightPhase::red)) {
        for (std::size_t i = 0; i < stop_volumes.size(); ++i) {
            if (bw::Object* volume = linked(&TrafficLightCycle::stop_volumes, i)) {
                volume->set_active(phase == bw::LightPhase::red);
            }
        }
    }
    if (auto* state = object().get<bw::LightState>()) state->phase = phase;
    // Updated last, because the volume test above needs the previous phase.
    shown_ = true;
    shown_phase_ = phase;
}

}  // namespace busway
