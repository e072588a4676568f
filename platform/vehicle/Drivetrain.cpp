/*
 * Turns two pedals and the forward speed into a push or a braking force, keeping the gear, the
 * engine speed and the reverse timer between steps. Each step settles the direction first, then
 * shifts, then works out the engine speed, because the meaning of the pedals, the gear ratio and
 * the torque depend on what came before.
 */
#include "platform/vehicle/Drivetrain.h"

#include "platform/vehicle/VehicleTuning.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bw {

namespace {
constexpr float kmh_per_metre_per_second = 3.6f;
constexpr float rpm_per_radian_per_second = 60.0f / (2.0f * std::numbers::pi_v<float>);
/// The drive force fades out over this many km/h below the top speed, so the speed settles there
/// instead of bouncing off a wall of no force.
constexpr float top_speed_fade_kmh = 4.0f;
/// Slack for summing step times up to the reverse delay.
constexpr float time_slack = 1e-4f;
}  // namespace

Pedals Pedals::from(const DriveInput& input) {
    // A negative throttle acts as the back pedal: throttle -0.6 with brake 0.2 gives drive 0 and
    // back 0.6.
    return {std::clamp(input.throttle, 0.0f, 1.0f), std::clamp(std::max(input.brake, -input.throttle), 0.0f, 1.0f)};
}

WheelDemand Drivetrain::step(const VehicleTuning& tuning, Pedals pedals, float forward_speed, float dt) {
    const float speed = std::abs(forward_speed);
    const bool standstill = speed * kmh_per_metre_per_second < tuning.standstill_kmh;
    choose_direction(tuning, pedals, standstill, dt);
    if (!in_reverse()) shift(tuning, speed);
    rpm_ = std::max(tuning.idle_rpm, turning_rpm(tuning, speed));
    const float go = in_reverse() ? pedals.back : pedals.drive;
    const float stop = in_reverse() ? pedals.drive : pedals.back;
    if (stop > 0.0f) return {0.0f, stop * tuning.brake_force};
    if (go > 0.0f) return {(in_reverse() ? -go : go) * drive_force(tuning, speed), 0.0f};
    // With no pedal a standing bus is held, as a driver would hold it, so it never creeps.
    return {0.0f, standstill ? tuning.brake_force : tuning.engine_brake_force};
}

void Drivetrain::reset() {
    gear_ = 1;
    back_held_ = 0.0f;
    rpm_ = 0.0f;
}

void Drivetrain::choose_direction(const VehicleTuning& tuning, Pedals pedals, bool standstill, float dt) {
    if (in_reverse()) {
        if (standstill && pedals.drive > 0.0f && pedals.back <= 0.0f) gear_ = 1;
        return;
    }
    // Rolling, letting go or touching the throttle restarts the count, so reverse needs one
    // unbroken press at a standstill. Leaving reverse has no such wait.
    if (!standstill || pedals.back <= 0.0f || pedals.drive > 0.0f) {
        back_held_ = 0.0f;
        return;
    }
    back_held_ += dt;
    if (back_held_ + time_slack >= tuning.reverse_engage_seconds) {
        gear_ = -1;
        back_held_ = 0.0f;
    }
}

void Drivetrain::shift(const VehicleTuning& tuning, float speed) {
    const int gears = static_cast<int>(tuning.gear_ratios.size());
    // The ratio lookup uses the gear as an index, so it is brought into range before the engine
    // speed is computed. At most one shift follows per step.
    gear_ = std::clamp(gear_, 1, gears);
    const float rpm = turning_rpm(tuning, speed);
    if (rpm > tuning.shift_up_rpm && gear_ < gears) ++gear_;
    else if (rpm < tuning.shift_down_rpm && gear_ > 1) --gear_;
}

float Drivetrain::ratio(const VehicleTuning& tuning) const {
    return in_reverse() ? tuning.reverse_ratio : tuning.gear_ratios[static_cast<std::size_t>(gear_ - 1)];
}

float Drivetrain::turning_rpm(const VehicleTuning& tuning, float speed) const {
    // At 10 m/s with a 0.5 m radius, ratio 2 and final drive 5, the wheels turn at 20 rad/s and
    // the engine at 200 rad/s, about 1910 rpm.
    return speed / tuning.drive_radius() * ratio(tuning) * tuning.final_drive * rpm_per_radian_per_second;
}

float Drivetrain::drive_force(const VehicleTuning& tuning, float speed) const {
    const float top = in_reverse() ? tuning.reverse_top_speed_kmh : tuning.top_speed_kmh;
    // With a top speed of 80 km/h the factor is 0.5 at 78 km/h and 0 from 80 on.
    const float fade = std::clamp((top - speed * kmh_per_metre_per_second) / top_speed_fade_kmh, 0.0f, 1.0f);
    const float gearing = ratio(tuning) * tuning.final_drive * tuning.drivetrain_efficiency;
    return tuning.torque_at(rpm_) * gearing / tuning.drive_radius() * fade;
}

}  // namespace bw
