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

    tiresRotationAxes tiresRotation = tiresRotationAxes::rotationAtX;
    bw::KeptRayHit hitDown;                 ///< the latest downward ground probe
    bw::ObjectRef waypointsParentObj;       ///< the route: its children, in order, are the waypoints
    std::vector<bw::ObjectRef> waypoints;   ///< filled at start
    bw::ObjectRef tyre1;
    bw::ObjectRef tyre2;
    bw::ObjectRef tyre3;
    bw::ObjectRef tyre4;
    float tyreRotationSpeed = 10.0f;  ///< degrees per physics step
    float speed = 2.0f;               ///< m/s
    float turnSpeed = 1.0f;           ///< share of the remaining turn closed per second
    std::string instruction01 = hint_text;
    float accuracy = 2.0f;                       ///< m within which a waypoint counts as reached
    float setHightOfWayPointsFromGround = 0.3f;  ///< m: the start lift, and the ground probe's length
    int count = 0;                               ///< waypoints, fixed at start
    float distanceBetweenObjects = 0.0f;         ///< m to the current waypoint after the latest move
    int currentWayPoint = 0;
    int totalChildOFWaypoints = 0;
    bool setWpAcordingToRoad = false;  ///< lower the waypoints onto the road until the fitting ends
    bool hasTires = false;             ///< spin the tyres each physics step
    bool isMoving = false;             ///< move and steer each physics step (set at start)
    bool _setHightOfAllWayPointsFromGround = false;
    bool autoSetTurnSpeed = false;        ///< turnSpeed := speed / 5 at start
    bool resetToInitialPosition = false;  ///< at the route's end, vanish and come back at the start
    bool stopAtDestinPoint = false;       ///< at the route's end, stop for good
    bool loopedWaypoints = false;         ///< at the route's end, head for the first waypoint

    void start() override;
    void fixed_update() override;

    void AssignWayPoints();
    void SetMaxHightOfAllWaPoints(int index);
    void VehicleMove();
    void RotateTyres();
    void SetDistanceBtwn_WPAndRoads();
    /// Delayed call 1 s after the vanish: back at the first waypoint.
    void ResetInitialPosition();
    /// Delayed call 3 s after the first sink: road fitting ends.
    void StopProcess();

private:
    void finish_route();
    void turn_toward(glm::vec3 target, float factor);
    void show_spin();
    /// Waypoint `index`, or nullptr (logged once) when it was destroyed.
    bw::Object* waypoint(int index);

    bw::Ref<bw::WheelPoses> poses_;  ///< where the tyres' spin is drawn from, if the vehicle has them
    bool poses_looked_up_ = false;
};

}  // namespace busway
