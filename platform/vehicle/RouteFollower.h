#pragma once

#include "platform/core/Input.h"
#include "platform/vehicle/DrivePath.h"

#include <glm/glm.hpp>

#include <functional>
#include <limits>
#include <vector>

namespace bw {

class VehicleController;

/// What whoever holds the driver asks of the next moment of driving, beyond the route itself.
struct DriveAsk {
    /// m along the route where the vehicle is to stop (a halt short of the end); past the end: the end.
    float stop_at = std::numeric_limits<float>::infinity();
    /// km/h it must not go over, from what the holder sees on the road (lights, traffic); below the
    /// driver's `standing_kmh` it stands on its handbrake.
    float most_kmh = std::numeric_limits<float>::infinity();
    /// km/h it keeps at least where the route would have it slow (to clear a crossing before its
    /// light turns red); `most_kmh` still wins.
    float least_kmh = 0.0f;
    /// m left of the route it drives at a distance along it, m (to pass something in its lane); none: on it.
    std::function<float(float)> left_of_route;
};

/// The driving of a vehicle along a route, as a computer-driven bus does it on its real physics:
/// it steers at a point ahead on the route, keeps `cruise_kmh`, slows before corners, brakes for a
/// vehicle standing ahead on its route (a ray along its heading), backs off and tries again when it is stuck, and
/// stops at the route's end. Whoever holds it may ask more each step (`DriveAsk`): a stop short of
/// the end, a speed the road allows, a way beside the route. It only works out the driving input;
/// whoever holds it feeds that input to the vehicle the way a player's would go.
class RouteFollower {
public:
    float cruise_kmh = 40.0f;  ///< km/h on the straight
    float corner_kmh = 16.0f;  ///< km/h through a corner
    /// m/s² it plans to slow down with before corners, a car ahead and the end.
    float planned_deceleration = 1.5f;
    /// m it keeps between the front axle and a vehicle standing ahead.
    float standoff = 7.0f;
    /// Turns of at least this many degrees over 10 m count as corners.
    float corner_degrees = 12.0f;
    /// km/h it still rolls at toward a stop or the end, so that it always gets there.
    float crawl_kmh = 6.0f;
    /// m it looks ahead on the route at most when steering.
    float longest_look_ahead = 16.0f;
    /// km/h below which an asked-for limit makes it stand instead of creeping on.
    float standing_kmh = 4.0f;
    /// Whether it brakes for a vehicle standing ahead on its own forward ray; off for a holder that
    /// watches the traffic itself and passes parked cars by pulling out.
    bool watch_ahead = true;

    /// The way to drive, world (x, z), m; at least two points, consecutive ones apart, else an empty
    /// route, on which it only holds the vehicle. Starts the route afresh.
    void set_route(std::vector<glm::vec2> points);
    const DrivePath& route() const { return path_; }
    /// m along the route the vehicle was last found at.
    float along() const { return along_; }
    /// The vehicle stopped at the route's end.
    bool arrived() const { return arrived_; }
    /// A vehicle stood in the way at the last look.
    bool blocked() const { return blocked_; }
    /// How many times it backed off because it was stuck.
    int retries() const { return retries_; }

    /// The input for the next `dt` s of driving `vehicle`, as `ask` wants it.
    DriveInput next(const VehicleController& vehicle, float dt, const DriveAsk& ask = {});
    /// Braked, in neutral: how a vehicle is left standing.
    static DriveInput hold();

private:
    float steering(const VehicleController& vehicle, const DriveAsk& ask) const;
    float wanted_kmh(const VehicleController& vehicle, float end);
    float corner_limit_kmh() const;
    /// m to a vehicle ahead within `reach` m, or a negative value when the way is clear.
    float gap_ahead(const VehicleController& vehicle, float reach) const;

    DrivePath path_;
    float along_ = 0.0f;
    bool arrived_ = false;
    bool blocked_ = false;
    int retries_ = 0;
    float stuck_seconds_ = 0.0f;    ///< s it has wanted to move and has not
    float backing_seconds_ = 0.0f;  ///< s of backing off still to go
};

}  // namespace bw
