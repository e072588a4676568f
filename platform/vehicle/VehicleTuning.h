#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bw {

/// One wheel of a vehicle, in the vehicle object's space (+X right, +Y up, +Z forward; metres).
struct WheelMount {
    glm::vec3 connection{0.0f};  ///< where the suspension meets the chassis; the wheel hangs below it
    float radius = 0.5f;         ///< m
    bool steered = false;        ///< turned by the steering
    bool driven = false;         ///< pushed by the engine
    bool rear = false;           ///< held by the handbrake
};

/// A point of the engine's torque curve.
struct TorquePoint {
    float rpm = 0.0f;
    float newton_metres = 0.0f;
};

/// How a vehicle is built and tuned: a plain value the scene builder fills. The defaults are an 8 t city
/// bus, 12 m long, on four wheels with rear drive, about 100 km/h flat out. Suspension figures follow
/// Bullet's raycast vehicle, which scales them by the vehicle's mass.
struct VehicleTuning {
    float mass = 8000.0f;  ///< kg; given to the rigid body

    /// Engine torque (N·m) by engine speed (rpm), rising rpm; linear between points, none past the last.
    std::vector<TorquePoint> torque_curve{{800, 900}, {1200, 1300}, {1800, 1300}, {2300, 1000}, {2600, 700}};
    float idle_rpm = 800.0f;  ///< the engine never turns slower while driving
    /// Forward gears, first to last; engine turns per wheel turn before the final drive.
    std::vector<float> gear_ratios{3.4f, 2.0f, 1.35f, 1.0f, 0.78f};
    float reverse_ratio = 3.4f;
    float final_drive = 4.1f;
    float drivetrain_efficiency = 0.9f;  ///< share of the engine's torque that reaches the wheels
    float shift_up_rpm = 2100.0f;        ///< the automatic box shifts up above this
    float shift_down_rpm = 1100.0f;      ///< and down below this
    float top_speed_kmh = 100.0f;        ///< drive force fades out over the last few km/h below it
    float reverse_top_speed_kmh = 20.0f;

    float brake_force = 40000.0f;         ///< N, all wheels together, at full pedal
    float handbrake_force = 30000.0f;     ///< N, the rear wheels together
    float engine_brake_force = 3000.0f;   ///< N, slowing the bus while no pedal is pressed
    float drag = 3.5f;                    ///< air drag, N per (m/s)²
    float rolling_resistance = 0.012f;    ///< force against the motion as a share of the bus's weight
    float standstill_kmh = 1.0f;          ///< slower than this the bus counts as standing
    float reverse_engage_seconds = 0.3f;  ///< brake held at a standstill this long engages reverse

    float max_steer_degrees = 35.0f;              ///< wheel angle at full lock, standing
    float max_steer_degrees_at_top_speed = 5.0f;  ///< at top speed; linear in between
    float steer_speed_degrees = 90.0f;            ///< degrees/s the wheels turn toward the wanted angle

    std::vector<WheelMount> wheels{
        {{-1.05f, -0.5f, 3.5f}, 0.5f, true, false, false},
        {{1.05f, -0.5f, 3.5f}, 0.5f, true, false, false},
        {{-1.05f, -0.5f, -3.0f}, 0.5f, false, true, true},
        {{1.05f, -0.5f, -3.0f}, 0.5f, false, true, true},
    };
    float suspension_rest_length = 0.4f;  ///< m from the connection point to the wheel centre, unloaded
    float suspension_travel = 0.25f;      ///< m the wheel may move either way from rest
    float suspension_stiffness = 25.0f;   ///< N/m per kg of the vehicle
    float damping_compression = 2.0f;     ///< N·s/m per kg, while the spring shortens
    float damping_relaxation = 3.0f;      ///< N·s/m per kg, while it lengthens
    float friction_slip = 1.2f;           ///< tyre grip: the most sideways force per newton of load
    /// How high sideways tyre forces act: 0 at the centre of mass (no body roll), 1 at the road. Low, so
    /// that a tall bus leans little and never tips over in a normal turn.
    float roll_influence = 0.05f;
    /// The most one wheel's spring pushes, in multiples of the vehicle's weight; Bullet's default of
    /// 6000 N would let an 8 t bus sit on its chassis.
    float max_suspension_load = 4.0f;

    /// Engine torque in N·m at `rpm`.
    float torque_at(float rpm) const;
    /// N per wheel: `max_suspension_load` × weight.
    float max_suspension_force() const;
    /// Metres: the mean radius of the driven wheels.
    float drive_radius() const;
    /// A description of the first value that cannot build a vehicle, or empty when all can.
    std::string fault() const;
};

}  // namespace bw
