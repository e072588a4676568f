#pragma once

#include "platform/core/Input.h"

namespace bw {

struct VehicleTuning;

/// The two pedals as the drivetrain sees them, each 0..1: `drive` is the throttle; `back` is the
/// brake/reverse pedal, fed by the brake and by a negative throttle alike.
struct Pedals {
    float drive = 0.0f;
    float back = 0.0f;

    static Pedals from(const DriveInput& input);
};

/// What the drivetrain asks of the wheels for one step: a push along the vehicle's forward axis,
/// shared by the driven wheels, and a braking force shared by all wheels. Newtons; at most one is set.
struct WheelDemand {
    float drive_force = 0.0f;  ///< N, negative backwards
    float brake_force = 0.0f;  ///< N, not negative
};

/// Engine and automatic gearbox: picks the gear by engine speed, engages reverse when the back pedal
/// is held at a standstill and first gear when the throttle is pressed there, and turns the pedals into
/// a wheel demand. The brake wins over the throttle.
class Drivetrain {
public:
    /// One step of `dt` seconds at `forward_speed` m/s (negative when rolling backwards).
    WheelDemand step(const VehicleTuning& tuning, Pedals pedals, float forward_speed, float dt);
    /// Back to first gear with nothing pending, as a parked vehicle.
    void reset();

    /// 1 for first gear up to the number of gears; -1 in reverse.
    int gear() const { return gear_; }
    bool in_reverse() const { return gear_ < 0; }
    /// Engine speed of the last step.
    float rpm() const { return rpm_; }

private:
    void choose_direction(const VehicleTuning& tuning, Pedals pedals, bool standstill, float dt);
    void shift(const VehicleTuning& tuning, float speed);
    float ratio(const VehicleTuning& tuning) const;
    /// The engine speed the wheels' turning at `speed` m/s gives in the current gear.
    float turning_rpm(const VehicleTuning& tuning, float speed) const;
    float drive_force(const VehicleTuning& tuning, float speed) const;

    int gear_ = 1;
    float back_held_ = 0.0f;  ///< seconds the back pedal has been held at a standstill
    float rpm_ = 0.0f;
};

}  // namespace bw
