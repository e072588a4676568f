#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/KeptRayHit.h"
#include "platform/render/WheelPoses.h"

#include <cstdint>
#include <string>
#include <vector>

namespace busway {

/// The local axis a vehicle's tyres spin about.
enum class tiresRotationAxes : std::int32_t { rotationAtX = 0, rotationAtY = 1, rotationAtZ = 2 };

/// Drives a background vehicle along the children of `waypointsParentObj` by setting its pose, with no
/// physics forces: each physics step it goes `speed` m/s straight ahead while its heading turns toward
/// the current waypoint, which is reached within `accuracy` metres. At the route's end it stops, loops,
/// or vanishes for 1 s and comes back at the first waypoint. It spins its four tyres while `hasTires`
/// is set (and shows the spin in the `WheelPoses` of its object, when it has one), and can lower the
/// waypoints onto the road until ground lies just below them.
class MySimpleWpSystem : public bw::Script<MySimpleWpSystem> {
public:
    static constexpr const char* script_name = "MySimpleWpSystem";
    static constexpr const char* hint_text = "better if you set accuracy as 2";
    static void describe(bw::ScriptBuilder<MySimpleWpSystem>& s);

    tiresRotationAxes tiresRotation = tiresRotationAxes::rotationAtX;  ///< the tyres' spin axis
    bw::KeptRayHit hitDown;                 ///< the latest downward ground probe
    bw::ObjectRef waypointsParentObj;       ///< the route: its children, in order, are the waypoints
    std::vector<bw::ObjectRef> waypoints;   ///< filled at start
    bw::ObjectRef tyre1;  ///< the four tyres, in the order of the vehicle's wheel poses
    bw::ObjectRef tyre2;  ///< second tyre
    bw::ObjectRef tyre3;  ///< third tyre
    bw::ObjectRef tyre4;  ///< fourth tyre
    float tyreRotationSpeed = 10.0f;  ///< degrees per physics step
    float speed = 2.0f;               ///< m/s
    float turnSpeed = 1.0f;           ///< share of the remaining turn closed per second
    std::string instruction01 = hint_text;       ///< for scene designers; no effect
    float accuracy = 2.0f;                       ///< m within which a waypoint counts as reached
    float setHightOfWayPointsFromGround = 0.3f;  ///< m: the start lift, and the ground probe's length
    int count = 0;                               ///< waypoints, fixed at start
    float distanceBetweenObjects = 0.0f;         ///< m to the current waypoint after the latest move
    int currentWayPoint = 0;                     ///< index of the waypoint steered for
    int totalChildOFWaypoints = 0;               ///< children of the route, read at start
    bool setWpAcordingToRoad = false;  ///< lower the waypoints onto the road until the fitting ends
    bool hasTires = false;             ///< spin the tyres each physics step
    bool isMoving = false;             ///< move and steer each physics step (set at start)
    bool _setHightOfAllWayPointsFromGround = false;  ///< lift every waypoint at start
    bool autoSetTurnSpeed = false;        ///< turnSpeed := speed / 5 at start
    bool resetToInitialPosition = false;  ///< at the route's end, vanish and come back at the start
    bool stopAtDestinPoint = false;       ///< at the route's end, stop for good
    bool loopedWaypoints = false;         ///< at the route's end, head for the first waypoint

    void start() override;
    /// Each physics step: move, spin the tyres, fit the waypoints to the road.
    void fixed_update() override;

    /// Takes the route's children as waypoints, lifting them if asked.
    void AssignWayPoints();
    /// Lifts waypoint `index` by setHightOfWayPointsFromGround metres.
    void SetMaxHightOfAllWaPoints(int index);
    /// One step ahead and a turn toward the current waypoint; the route's end at the last one.
    void VehicleMove();
    /// Turns each tyre tyreRotationSpeed degrees about its chosen axis.
    void RotateTyres();
    /// Sinks each waypoint with no ground within reach below it by 0.1 m.
    void SetDistanceBtwn_WPAndRoads();
    /// Delayed call 1 s after the vanish: back at the first waypoint.
    void ResetInitialPosition();
    /// Delayed call 3 s after the first sink: road fitting ends.
    void StopProcess();

private:
    void finish_route();
    /// The world position of waypoint `target`, m.
    glm::vec3 aim_at(const bw::Object& target);
    void turn_toward(glm::vec3 target, float factor);
    void show_spin();
    /// Waypoint `index`, or nullptr (logged once) when it was destroyed.
    bw::Object* waypoint(int index);

    bw::Ref<bw::WheelPoses> poses_;  ///< where the tyres' spin is drawn from, if the vehicle has them
    bool poses_looked_up_ = false;
    /// The latest waypoint aimed at, with its pose version and world position (m) then.
    struct Aim {
        bw::Id target{};
        std::uint64_t version = 0;
        glm::vec3 position{0.0f};
    };
    Aim aim_;
    /// The tyres' turn in one step, for the speed (degrees) and axis it was worked out for.
    struct Turn {
        float degrees = 0.0f;
        tiresRotationAxes axis = tiresRotationAxes::rotationAtX;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Turn turn_;
};

}  // namespace busway
