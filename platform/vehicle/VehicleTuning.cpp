/*
 * Checks a vehicle's tuning and derives the figures that follow from it. fault() runs the checks
 * in a fixed order, mass, wheels, gears with the torque curve, then suspension, and returns the
 * first complaint, so one call names one problem at most. The other methods read the fields afresh
 * on each call and keep no state, so a changed field counts from the next call on.
 */
#include "platform/vehicle/VehicleTuning.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr float gravity = 9.81f;

// The finite test is there for infinity, which would pass the comparison; NaN fails either way.
bool positive(float value) { return std::isfinite(value) && value > 0.0f; }
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string wheel_fault(const std::vector<WheelMount>& wheels) {
    if (wheels.empty()) return "wheels: none";
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const std::string name = "wheels[" + std::to_string(i) + "]";
        if (!finite(wheels[i].connection)) return name + ".connection: not finite";
        if (!positive(wheels[i].radius)) return name + ".radius: not above zero";
    }
    // With no driven wheel drive_radius() has nothing to average and returns 0.
    if (std::none_of(wheels.begin(), wheels.end(), [](const WheelMount& w) { return w.driven; })) {
        return "wheels: none is driven";
    }
    return {};
}

std::string gear_fault(const VehicleTuning& tuning) {
    if (tuning.gear_ratios.empty()) return "gear_ratios: none";
    const std::vector<float>& ratios = tuning.gear_ratios;
    if (!std::all_of(ratios.begin(), ratios.end(), positive)) return "gear_ratios: not above zero";
    if (!positive(tuning.reverse_ratio)) return "reverse_ratio: not above zero";
    if (!positive(tuning.final_drive)) return "final_drive: not above zero";
    if (tuning.torque_curve.empty()) return "torque_curve: no points";
    // Equal neighbours count as a fault too: points at 1200 and 1200 rpm would make torque_at()
    // divide by zero.
    const auto falling = std::adjacent_find(tuning.torque_curve.begin(), tuning.torque_curve.end(),
                                            [](const TorquePoint& a, const TorquePoint& b) { return b.rpm <= a.rpm; });
    if (falling != tuning.torque_curve.end()) return "torque_curve: rpm not rising";
    return {};
}
}  // namespace

float VehicleTuning::torque_at(float rpm) const {
    // The empty test must come first, as back() needs an element. With the default curve 2600 rpm
    // still gives 700 N·m, 2601 gives 0.
    if (torque_curve.empty() || rpm > torque_curve.back().rpm) return 0.0f;
    // Below the curve the first torque is held. This return also ensures that the point found next
    // has one before it.
    if (rpm <= torque_curve.front().rpm) return torque_curve.front().newton_metres;
    const auto above = std::find_if(torque_curve.begin(), torque_curve.end(), [rpm](const TorquePoint& p) {
        return p.rpm >= rpm;
    });
    const TorquePoint& high = *above;
    const TorquePoint& low = *(above - 1);
    // At 2050 rpm on the default curve: (2050 - 1800) / (2300 - 1800) = 0.5, so the torque is 1300
    // + 0.5 × (1000 - 1300) = 1150 N·m.
    const float share = (rpm - low.rpm) / (high.rpm - low.rpm);
    return low.newton_metres + share * (high.newton_metres - low.newton_metres);
}

// With the defaults: 4 × 8000 × 9.81 = 313920 N.
float VehicleTuning::max_suspension_force() const { return max_suspension_load * mass * gravity; }

float VehicleTuning::drive_radius() const {
    float sum = 0.0f;
    int count = 0;
    for (const WheelMount& wheel : wheels) {
        if (!wheel.driven) continue;
        sum += wheel.radius;
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

std::string VehicleTuning::fault() const {
    if (!positive(mass)) return "mass: not above zero";
    if (std::string wheel = wheel_fault(wheels); !wheel.empty()) return wheel;
    if (std::string gear = gear_fault(*this); !gear.empty()) return gear;
    if (!positive(suspension_rest_length)) return "suspension_rest_length: not above zero";
    if (!positive(max_suspension_load)) return "max_suspension_load: not above zero";
    return {};
}

}  // namespace bw
