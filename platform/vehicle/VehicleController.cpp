/*
 * Drives a bus on Bullet's raycast vehicle: it builds the wheels once, then each physics step
 * turns the driver's input into engine, brake and steering values for them. Building copies the
 * tuning, hands the wheel action to the rigid body and keeps a plain pointer to it; while that
 * pointer is null there is no vehicle, and stepping, placing and disabling leave the wheels alone.
 * A step reads the input, runs the drivetrain, steers, applies the forces and adds resistance,
 * then updates the brake sound and the reports. While the body is not dynamic nothing is driven
 * and the vehicle stays parked.
 */
#include "platform/vehicle/VehicleController.h"

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/WheelPoses.h"
#include "platform/vehicle/VehicleAction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace bw {

namespace {
constexpr float gravity = 9.81f;
constexpr float kmh_per_metre_per_second = 3.6f;
constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
/// Bullet's wheels hang down and roll about an axle pointing left, so that a positive engine force
/// pushes along +Z and a positive steering angle turns toward +X.
const btVector3 wheel_down(0, -1, 0);
const btVector3 wheel_axle(-1, 0, 0);
/// Below this speed (m/s) rolling resistance fades out, so that it never pushes a standing bus about.
constexpr float rolling_fade_speed = 0.5f;
constexpr double trace_interval = 0.5;
// The frame and step reports have separate thresholds: at 3 km/h the step report says moving and
// the frame report does not.
constexpr float frame_moving_kmh = 5.0f;
constexpr float step_moving_kmh = 2.0f;

/// Traces round to the centimetre (and the hundredth of a km/h) so that they stay readable.
double rounded(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0 + 0.0; }

/// A value that is not a number would poison Bullet's whole world; it counts as no input.
float finite_or_zero(float value) { return std::isfinite(value) ? value : 0.0f; }

// The handbrake is a flag and needs no check. This has to run before inputs are combined, because
// clamping lets a value that is not a number through.
DriveInput finite(DriveInput input) {
    input.throttle = finite_or_zero(input.throttle);
    input.steer = finite_or_zero(input.steer);
    input.brake = finite_or_zero(input.brake);
    return input;
}

// Opposite inputs cancel and equal ones stop at full: throttles of 1 and -1 give 0, 1 and 1 give
// 1. The brakes are not summed; the stronger one counts.
DriveInput combined(DriveInput a, const DriveInput& b) {
    a.throttle = std::clamp(a.throttle + b.throttle, -1.0f, 1.0f);
    a.steer = std::clamp(a.steer + b.steer, -1.0f, 1.0f);
    a.brake = std::max(a.brake, b.brake);
    a.handbrake = a.handbrake || b.handbrake;
    return a;
}

/// Bullet's brake is the most rolling-friction impulse a wheel takes in one step.
btScalar brake_impulse(float newtons) { return static_cast<btScalar>(newtons * Clock::fixed_delta_time); }

/// Where the wheel's centre hangs on its spring, in the chassis's space.
glm::vec3 wheel_centre(const btWheelInfo& info) {
    // The wheel direction points down, so a longer spring puts the centre lower: a mount at y 0.5
    // with the spring at 0.3 gives y 0.2.
    return to_glm(info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength);
}

/// Roll about the axle, -180..180 degrees.
float spin_degrees(const btWheelInfo& info) { return glm::degrees(std::remainder(info.m_rotation, two_pi)); }

void fill(WheelPoses& poses, const btRaycastVehicle& vehicle) {
    poses.wheels.resize(static_cast<std::size_t>(vehicle.getNumWheels()));
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        WheelPose& pose = poses.wheels[static_cast<std::size_t>(i)];
        pose.centre = wheel_centre(info);
        pose.radius = info.m_wheelsRadius;
        pose.steer_degrees = glm::degrees(info.m_steering);
        pose.spin_degrees = spin_degrees(info);
    }
}
}  // namespace

void VehicleController::describe(ScriptBuilder<VehicleController>& s) {
    s.field("controls", &VehicleController::controls)
        .field("touch", &VehicleController::touch)
        .field("gear_sound", &VehicleController::gear_sound)
        .field("brake_sound", &VehicleController::brake_sound);
}

void VehicleController::set_reports(VehicleReports reports) {
    reports_ = std::move(reports);
    // This flag also gates the position trace, so with no callback set no trace is written either.
    // A speed limit without its callback does not count.
    reporting_ = reports_.frame_moving || reports_.step_moving || reports_.overspeed || reports_.step_reverse;
}

float VehicleController::speed_kmh() const {
    return glm::length(motion_velocity()) * kmh_per_metre_per_second;
}

glm::vec3 VehicleController::motion_velocity() const {
    const RigidBody* body = body_.get();
    // A held body counts as standing, whatever velocity it carries.
    if (action_ == nullptr || body == nullptr || held()) return glm::vec3(0.0f);
    // Without the wheels' push of the step's end, a bus standing on its wheels reads zero, not 0.7 km/h.
    return body->linear_velocity() - to_glm(action_->last_push());
}

std::vector<WheelState> VehicleController::wheels() const {
    std::vector<WheelState> states;
    if (action_ == nullptr) return states;
    const btRaycastVehicle& vehicle = action_->vehicle();
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        // The fourth value is how far the spring is pressed in: a rest length of 0.4 and a present
        // length of 0.3 give 0.1, and a fully hanging wheel gives 0.
        states.push_back({wheel_centre(info), glm::degrees(info.m_steering), spin_degrees(info),
                          info.getSuspensionRestLength() - info.m_raycastInfo.m_suspensionLength,
                          info.m_raycastInfo.m_isInContact});
    }
    return states;
}

void VehicleController::awake() {
    // The body may be added after this controller; then `start` builds the vehicle.
    if (object().get<RigidBody>() != nullptr) build();
}

void VehicleController::start() {
    // Skipped once a build was tried, so a refused tuning is not reported a second time.
    if (!tried_) build();
}

void VehicleController::build() {
    tried_ = true;
    RigidBody* body = object().get<RigidBody>();
    if (body == nullptr) {
        engine().log_error(object().path() + ": VehicleController needs a RigidBody on its object");
        return;
    }
    if (const std::string fault = tuning.fault(); !fault.empty()) {
        engine().log_error(object().path() + ": VehicleController refused its tuning: " + fault);
        return;
    }
    // From here on the wheels and the drivetrain use this copy, so later changes to the public
    // tuning do not reach the built vehicle.
    built_ = tuning;
    body->set_mass(built_.mass);
    body_ = body;
    add_wheels(*body);
    park();
}

void VehicleController::add_wheels(RigidBody& body) {
    auto owned = std::make_unique<VehicleAction>(body.bullet_body());
    btRaycastVehicle& vehicle = owned->vehicle();
    btRaycastVehicle::btVehicleTuning suspension;
    suspension.m_suspensionStiffness = built_.suspension_stiffness;
    suspension.m_suspensionCompression = built_.damping_compression;
    suspension.m_suspensionDamping = built_.damping_relaxation;
    // Bullet takes the travel in centimetres: 0.3 m becomes 30.
    suspension.m_maxSuspensionTravelCm = built_.suspension_travel * 100.0f;
    suspension.m_frictionSlip = built_.friction_slip;
    suspension.m_maxSuspensionForce = built_.max_suspension_force();
    for (const WheelMount& wheel : built_.wheels) {
        btWheelInfo& info = vehicle.addWheel(to_bt(wheel.connection), wheel_down, wheel_axle,
                                             built_.suspension_rest_length, wheel.radius, suspension, wheel.steered);
        info.m_rollInfluence = built_.roll_influence;
    }
    // Puts every spring at its rest length and works out the wheel transforms, so that the wheels
    // have a sensible pose before the first step has cast a ray.
    vehicle.resetSuspension();
    for (int i = 0; i < vehicle.getNumWheels(); ++i) vehicle.updateWheelTransform(i, false);
    poses_ = object().get<WheelPoses>();
    if (!poses_.empty()) {
        // The callback keeps its own copy of the handle and asks it anew each step, so wheel poses
        // that are gone are skipped.
        owned->set_on_stepped([poses = poses_](const btRaycastVehicle& stepped) {
            if (WheelPoses* target = poses.get()) fill(*target, stepped);
        });
    }
    // The pointer has to be taken before the move below, which gives the action to the body.
    action_ = owned.get();
    body.add_action(std::move(owned));
    place_wheels();
}

// Writes the poses without waiting for a step. That matters after building or placing, since a
// held vehicle gets no stepped callback.
void VehicleController::place_wheels() const {
    if (WheelPoses* poses = poses_.get(); poses != nullptr && action_ != nullptr) fill(*poses, action_->vehicle());
}

void VehicleController::fixed_update() {
    RigidBody* body = body_.get();
    if (action_ == nullptr || body == nullptr) return;
    const bool now_held = held();
    // Parks only on the step where holding begins, which drops the gear, push and reverse timer
    // the bus had while driving.
    if (now_held && !was_held_) park();
    was_held_ = now_held;
    // Both start from nothing each step, so a held bus shows no engine load and its brakes fall
    // silent.
    engine_load_ = 0.0f;
    braking_hard_ = false;
    if (!now_held) drive(*body);
    sound_brakes();
    report_step();
}

void VehicleController::sound_brakes() const {
    if (SoundSource* squeal = brake_sound.get()) squeal->set_enabled(braking_hard_);
}

void VehicleController::update() {
    if (action_ == nullptr || !reporting_ || ai_input_) return;
    if (reports_.frame_moving) reports_.frame_moving(speed_kmh() > frame_moving_kmh);
    trace_position();
}

void VehicleController::on_disable() {
    // Parking clears the hard-braking flag, so it must come before the sound update that then
    // switches the squeal off.
    if (action_ != nullptr) park();
    sound_brakes();
}

void VehicleController::on_destroy() {
    RigidBody* body = body_.get();
    // If the body is already gone there is nothing to remove the action from, and only the pointer
    // is cleared.
    if (action_ != nullptr && body != nullptr) body->remove_action(*action_);
    action_ = nullptr;
}

DriveInput VehicleController::driver_input() const {
    // Computer input replaces the player's altogether; neither the panel check nor the buttons are
    // looked at.
    if (ai_input_) return finite(*ai_input_);
    if (!controls.empty()) {
        const Object* panel = controls.get();
        // A control panel that was assigned but is now hidden or gone means no input at all, while
        // a controller with no panel assigned listens all the time. With no input the bus slows on
        // its engine brake and is held once it stands.
        if (panel == nullptr || !panel->active_in_hierarchy()) return {};
    }
    DriveInput input = finite(engine().input());
    if (const OnScreenControls* buttons = touch.get()) input = combined(input, buttons->held());
    return input;
}

void VehicleController::drive(RigidBody& body) {
    const DriveInput input = driver_input();
    const float forward_speed = glm::dot(motion_velocity(), object().forward());
    const Pedals pedals = Pedals::from(input);
    const int gear_before = drivetrain_.gear();
    const WheelDemand demand =
        drivetrain_.step(built_, pedals, forward_speed, static_cast<float>(Clock::fixed_delta_time));
    // Engaging reverse and leaving it sound as well as ordinary shifts. Parking resets the gear
    // outside this comparison, so it stays silent.
    if (drivetrain_.gear() != gear_before) {
        if (SoundSource* shift = gear_sound.get()) shift->play_one_shot(gear_change_clip);
    }
    // A push means the stopping pedal is up, so the larger of the two is the one driving the bus,
    // forwards or back. The load also reads 0 where the push has faded out at top speed.
    engine_load_ = demand.drive_force != 0.0f ? std::clamp(std::max(pedals.drive, pedals.back), 0.0f, 1.0f) : 0.0f;
    const float braking = demand.brake_force + (input.handbrake ? built_.handbrake_force : 0.0f);
    // The speed test is needed because a bus standing without pedals is held with the full brake
    // force too.
    braking_hard_ = braking >= hard_brake_share * built_.brake_force && speed_kmh() > squeal_kmh;
    steer(input.steer, speed_kmh());
    apply(demand, input.handbrake);
    resist(body);
}

void VehicleController::steer(float wheel, float kmh) {
    const float fraction = std::clamp(kmh / built_.top_speed_kmh, 0.0f, 1.0f);
    const float lock = glm::mix(built_.max_steer_degrees, built_.max_steer_degrees_at_top_speed, fraction);
    const float wanted = std::clamp(wheel, -1.0f, 1.0f) * lock;
    const float most = built_.steer_speed_degrees * static_cast<float>(Clock::fixed_delta_time);
    steer_degrees_ += std::clamp(wanted - steer_degrees_, -most, most);
}

void VehicleController::apply(const WheelDemand& demand, bool handbrake) {
    btRaycastVehicle& vehicle = action_->vehicle();
    const auto count = [&](auto&& pick) {
        return static_cast<float>(std::count_if(built_.wheels.begin(), built_.wheels.end(), pick));
    };
    const float driven = count([](const WheelMount& w) { return w.driven; });
    const float rear = count([](const WheelMount& w) { return w.rear; });
    const float all = static_cast<float>(built_.wheels.size());
    drive_force_ = 0.0f;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        // Bullet numbers the wheels in the order they were added, which is the order of this list,
        // so one index serves both.
        const WheelMount& wheel = built_.wheels[static_cast<std::size_t>(i)];
        const bool held_back = handbrake && wheel.rear;
        // Bullet ignores the brake of a wheel that is pushed, so the handbrake takes the drive off it.
        const float push = wheel.driven && !held_back ? demand.drive_force / driven : 0.0f;
        vehicle.applyEngineForce(push, i);
        // Sums what the wheels really receive, which is less than the demand when the handbrake
        // takes the push off driven rear wheels.
        drive_force_ += push;
        const float handbrake_share = held_back ? built_.handbrake_force / rear : 0.0f;
        // The foot brake is shared by all wheels and the handbrake by the rear ones. With 60000 N
        // over six wheels and 40000 N over four rear ones, a front wheel gets 10000 N and a rear
        // wheel 20000 N.
        vehicle.setBrake(brake_impulse(demand.brake_force / all + handbrake_share), i);
        if (wheel.steered) vehicle.setSteeringValue(glm::radians(steer_degrees_), i);
        // Bullet lets the angle grow without end, losing float precision on a long drive.
        btWheelInfo& info = vehicle.getWheelInfo(i);
        // Taking off whole turns leaves the wheel looking the same.
        info.m_rotation = std::remainder(info.m_rotation, two_pi);
    }
}

void VehicleController::resist(RigidBody& body) const {
    const glm::vec3 velocity = motion_velocity();
    const float speed = glm::length(velocity);
    // Without this the division by speed below would be zero by zero for a standing bus.
    if (speed <= 0.0f) return;
    const btRaycastVehicle& vehicle = action_->vehicle();
    bool grounded = false;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        grounded = grounded || vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact;
    }
    const float weight = built_.mass * gravity;
    // A 10000 kg bus with a resistance of 0.01 meets 981 N when rolling, but half of that at 0.25
    // m/s. Off the ground only the drag is left, which grows with the square of the speed.
    const float rolling =
        grounded ? built_.rolling_resistance * weight * std::min(1.0f, speed / rolling_fade_speed) : 0.0f;
    body.add_force(-velocity / speed * (built_.drag * speed * speed + rolling));
}

void VehicleController::place_at_rest(glm::vec3 position, glm::quat rotation) {
    object().set_position(position);
    object().set_rotation(rotation);
    RigidBody* body = body_.get();
    if (body == nullptr) return;
    body->set_linear_velocity(glm::vec3(0.0f));
    body->set_angular_velocity(glm::vec3(0.0f));
    // Forces already added for the coming step, such as drag, would otherwise push the bus away
    // from its new place.
    body->bullet_body().clearForces();
    if (action_ == nullptr) return;
    // Zeroed here and in Bullet's wheels below: this value is where the next driven step starts
    // turning from, and the wheels would keep their old angle until then.
    steer_degrees_ = 0.0f;
    park();
    btRaycastVehicle& vehicle = action_->vehicle();
    for (int i = 0; i < vehicle.getNumWheels(); ++i) vehicle.setSteeringValue(0.0f, i);
    vehicle.resetSuspension();
    place_wheels();
}

// Needs a built vehicle, which the callers make sure of. It sets the full foot brake on the wheels
// and leaves the steering alone; the next driven step overwrites the brakes.
void VehicleController::park() {
    drivetrain_.reset();
    drive_force_ = 0.0f;
    engine_load_ = 0.0f;
    braking_hard_ = false;
    btRaycastVehicle& vehicle = action_->vehicle();
    const float all = static_cast<float>(vehicle.getNumWheels());
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        vehicle.applyEngineForce(0.0f, i);
        vehicle.setBrake(brake_impulse(built_.brake_force / all), i);
        // Bullet keeps turning a wheel that is off the ground by its last rotation step, so that
        // is cleared as well.
        vehicle.getWheelInfo(i).m_deltaRotation = 0.0f;
    }
}

// Static and kinematic bodies both count as held. A missing body does not, so callers check for
// that themselves.
bool VehicleController::held() const {
    const RigidBody* body = body_.get();
    return body != nullptr && body->type() != BodyType::dynamic;
}

// Each callback gets the present state on every step, not just on a change, and also while the bus
// is held, when the speed reads 0.
void VehicleController::report_step() const {
    if (!reporting_ || ai_input_) return;
    const float kmh = speed_kmh();
    if (reports_.step_moving) reports_.step_moving(kmh > step_moving_kmh);
    if (reports_.overspeed) reports_.overspeed(kmh > reports_.overspeed_kmh);
    if (reports_.step_reverse) reports_.step_reverse(in_reverse());
}

void VehicleController::trace_position() {
    const double now = engine().clock().real_time;
    // Numbers the half seconds of real time and lets one trace through for each: 1.2 s falls in
    // slot 2, 1.4 s is skipped, 1.5 s opens slot 3. After a long frame the missed slots are not
    // made up.
    const long slot = static_cast<long>(std::floor(now / trace_interval + Clock::epsilon));
    if (slot <= last_trace_slot_) return;
    last_trace_slot_ = slot;
    const glm::vec3 at = object().position();
    engine().trace().emit("bus", {{"pos", {rounded(at.x), rounded(at.y), rounded(at.z)}},
                                  {"kmh", rounded(speed_kmh())},
                                  {"kinematic", held()}});
}

}  // namespace bw
