/*
 * Turns a level's run to a finish into checked data: the way there, the speed limits along it,
 * refuel points, and either a clock or a list of rivals. The finish is read first because the
 * player's route and the rivals' routes are all tested against it. Player and rivals share the
 * same two helpers, so their routes and limits follow the same rules.
 */
#include "scenes/data/RaceData.h"

#include "scenes/carrier/CarrierRoute.h"
#include "scenes/data/CarrierData.h"
#include "scenes/data/DataReader.h"
#include "scenes/roads/RouteFinder.h"

#include <string>

namespace busway {

namespace {

float heading_of(const DataReader& entry) { return static_cast<float>(entry.field("heading").number_in(-360.0, 360.0)); }

/// The way from `start` through the entry's points, checked to pass `finish`, run on straight past
/// its last point so that the bus drives through the finish.
std::vector<glm::vec2> route_through_finish(const DataReader& entry, glm::vec2 start, glm::vec2 ground,
                                            const RouteFinder& finder, glm::vec2 finish) {
    std::vector<glm::vec2> route = found_route(entry, start, ground, finder);
    const CarrierRoute line(route);
    // Measured before the run-on is added, so the entry's own points have to reach the finish:
    // with a finish 12 m wide, the way must come within 6 m of its centre.
    if (line.distance_to(finish) > finish_size.x / 2) entry.field("through").fail("a way that passes the finish");
    const glm::vec2 last = route.back();
    // Needs two points at least, the last two apart, to have a direction. Ending (0, 0), (0, 50)
    // gives (0, 1), and the added point is (0, 70).
    const glm::vec2 way = glm::normalize(last - route[route.size() - 2]);
    route.push_back(last + way * run_past_finish);
    return route;
}

/// The limit of the road under the middle of each piece of `route`, km/h.
std::vector<float> limits_along(const std::vector<glm::vec2>& route, const RouteFinder& finder) {
    std::vector<float> limits;
    // Starting at 1 gives one limit fewer than there are points: limit 0 belongs to the piece from
    // point 0 to point 1. The run-on past the finish gets one too.
    for (std::size_t i = 1; i < route.size(); ++i) limits.push_back(finder.limit_near((route[i - 1] + route[i]) / 2.0f));
    return limits;
}

}  // namespace

FinishRunData read_finish_run(const DataReader& entry, bool timed, glm::vec2 start, glm::vec2 ground_size,
                              const RouteFinder& finder) {
    FinishRunData run;
    const DataReader finish = entry.field("finish");
    run.finish = finish.field("position").point_on_ground(ground_size);
    run.finish_heading = heading_of(finish);
    run.route = route_through_finish(entry.field("route"), start, ground_size, finder, run.finish);
    run.limits_kmh = limits_along(run.route, finder);
    run.refuel = read_points(entry, "refuel", most_run_refuel_points, ground_size);
    if (timed) {
        // The key alone is refused, even with an empty list.
        if (entry.has("opponents")) entry.field("opponents").fail("no opponents in a timed level");
        run.seconds = entry.field("seconds").whole_in(1, longest_clock);
        return run;
    }
    if (entry.has("seconds")) entry.field("seconds").fail("no clock in a race");
    const std::size_t opponents = entry.each("opponents", most_opponents, [&](const DataReader& rival) {
        OpponentData opponent;
        opponent.start = rival.field("start").point_on_ground(ground_size);
        opponent.heading = heading_of(rival);
        opponent.pace_kmh = static_cast<float>(rival.field("pace").number_in(5.0, 120.0));
        // The rival's start has to be read by now, since its route begins there.
        opponent.route = route_through_finish(rival.field("route"), opponent.start, ground_size, finder, run.finish);
        opponent.limits_kmh = limits_along(opponent.route, finder);
        run.opponents.push_back(std::move(opponent));
    });
    if (opponents == 0) entry.field("opponents").fail("at least one opponent");
    return run;
}

}  // namespace busway
