#pragma once

#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/VehicleTuning.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace bw {

class RigidBody;
class VehicleAction;
class WheelPoses;

/// One wheel after the last physics step.
struct WheelState {
    glm::vec3 centre{0.0f};      ///< wheel centre in the vehicle object's space, m
    float steer_degrees = 0.0f;  ///< positive to the right
    float spin_degrees = 0.0f;   ///< roll about the axle, -180..180, rising while rolling forward
    float compression = 0.0f;    ///< m the spring is shorter than at rest; negative while it hangs
    bool grounded = false;       ///< the wheel touches something
};

/// How the player's bus tells the game what it does. Each callback may be empty; an empty one is not
/// called. Speeds are the body's speed, the magnitude of its velocity, in km/h.
struct VehicleReports {
    std::function<void(bool)> frame_moving;  ///< each frame: faster than 5 km/h
    std::function<void(bool)> step_moving;   ///< each physics step: faster than 2 km/h
    std::function<void(bool)> overspeed;     ///< each physics step: faster than `overspeed_kmh`
    float overspeed_kmh = std::numeric_limits<float>::infinity();  ///< the limit `overspeed` reports on, km/h
    std::function<void(bool)> step_reverse;  ///< each physics step: in reverse gear
};

/// Drives a vehicle with Bullet's raycast vehicle on the rigid body of its own object, from the
/// driver's input (the engine's input plus the on-screen buttons) or from an AI driver's. The vehicle is
/// built the first time the object is active; its wheels follow the body into the physics of every
/// scene it survives into. While the body is held (kinematic) no wheel force acts and the vehicle
/// counts as standing; once released it starts from rest. A disabled controller leaves the vehicle
/// standing on its wheels, braked. A WheelPoses on its object when the vehicle is built is kept filled
/// from then on: at once, after every physics step that moves the wheels and when the vehicle is put
/// down, so that the wheels are drawn where they are.
class VehicleController : public Script<VehicleController> {
public:
    static constexpr const char* script_name = "VehicleController";
    static void describe(ScriptBuilder<VehicleController>& s);

    /// Read once, when the vehicle is built; later changes take no effect. Values that cannot build a
    /// vehicle are refused with an error naming the object and the field, and the bus does not drive.
    VehicleTuning tuning;
    /// The driving controls panel. While bound and not active in the hierarchy the driver's input is
    /// ignored (the bus coasts and stops); left unbound, the input always acts.
    ObjectRef controls;
    /// On-screen buttons whose held state adds to the engine's input; may be empty.
    Ref<OnScreenControls> touch;
    /// Plays `gear_change_clip` once at every gear change; a vehicle without one shifts silently.
    Ref<SoundSource> gear_sound;
    /// Enabled while the vehicle brakes hard (`braking_hard`), disabled otherwise; may be unbound.
    Ref<SoundSource> brake_sound;
    /// The clip `gear_sound` plays at a gear change.
    static constexpr const char* gear_change_clip = "gear_change";
    /// Faster than this, km/h, a hard brake is heard.
    static constexpr float squeal_kmh = 15.0f;
    /// The share of the full brake force, 0..1, from which a brake counts as hard.
    static constexpr float hard_brake_share = 0.6f;

    /// Makes this the player's bus: the reports are called from now on, and the bus writes its `bus`
    /// trace line every 0.5 s of real time. Empty reports make it an ordinary vehicle again.
    void set_reports(VehicleReports reports);
    bool reports_to_player_hud() const { return reporting_; }
    /// An AI driver's input, used in place of the driver's and regardless of `controls`; a vehicle so
    /// driven never reports. Empty hands the vehicle back to the driver.
    void set_ai_input(std::optional<DriveInput> input) { ai_input_ = input; }

    /// The body's speed in km/h: the magnitude of the velocity it moved with in the last step; 0 while
    /// the body is held or before the vehicle is built.
    float speed_kmh() const;
    bool in_reverse() const { return drivetrain_.in_reverse(); }
    /// 1 .. number of forward gears; -1 in reverse.
    int gear() const { return drivetrain_.gear(); }
    /// Engine speed of the last step, rpm.
    float rpm() const { return drivetrain_.rpm(); }
    /// 0..1: how hard the engine pulled in the last step (the pedal that drove the wheels); 0 while
    /// braking, coasting, held or parked.
    float engine_load() const { return engine_load_; }
    /// In the last step the brakes (foot or hand) held at least `hard_brake_share` of the full brake
    /// force while faster than `squeal_kmh`.
    bool braking_hard() const { return braking_hard_; }
    /// One entry per wheel of the tuning, in its order; empty before the vehicle is built.
    std::vector<WheelState> wheels() const;
    /// N the engine pushed the wheels with in the last step, all wheels together, negative backwards;
    /// 0 while held or parked, and for wheels the handbrake holds.
    float drive_force() const { return drive_force_; }

    /// Puts the vehicle at `position` (world, m) turned to `rotation`, at rest: no linear or angular
    /// velocity, no pending force, wheels straight and unloaded, first gear. The body follows in the
    /// next physics step. A held body is only moved.
    void place_at_rest(glm::vec3 position, glm::quat rotation);

    void awake() override;
    void start() override;
    void fixed_update() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void build();
    void add_wheels(RigidBody& body);
    void place_wheels() const;
    DriveInput driver_input() const;
    void drive(RigidBody& body);
    void steer(float wheel, float kmh);
    void apply(const WheelDemand& demand, bool handbrake);
    void resist(RigidBody& body) const;
    void park();
    bool held() const;
    /// World m/s the body moved with in the last step.
    glm::vec3 motion_velocity() const;
    void report_step() const;
    void sound_brakes() const;
    void trace_position();

    VehicleTuning built_;  ///< the tuning the vehicle was built from
    Ref<RigidBody> body_;
    Ref<WheelPoses> poses_;
    VehicleAction* action_ = nullptr;  ///< owned by the body
    Drivetrain drivetrain_;
    std::optional<DriveInput> ai_input_;
    VehicleReports reports_;
    bool reporting_ = false;
    bool tried_ = false;
    bool was_held_ = false;
    float steer_degrees_ = 0.0f;
    float drive_force_ = 0.0f;
    float engine_load_ = 0.0f;
    bool braking_hard_ = false;
    long last_trace_slot_ = -1;
};

}  // namespace bw
