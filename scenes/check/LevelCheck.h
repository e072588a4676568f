#pragma once

#include "scenes/data/SceneData.h"
#include "scenes/race/RaceBot.h"
#include "scenes/roads/RouteFinder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace busway {

/// What a level holds, as a designer reads it off a checked level.
struct CheckedLevel {
    int level = 0;          ///< 1..20
    std::string kind;       ///< "carrier", "race", "timed" or "free drive"
    float route_m = 0.0f;   ///< length of the player's route; 0 without one
    int stops = 0;          ///< zones where the bus is held for passengers
    int opponents = 0;
    /// The level's clock or fire timer and the least it may be, s; none without either.
    std::optional<int> timer_s;
    float timer_needs_s = 0.0f;
};

/// "ok, route 212 m, 2 stops, timer —": one line of `busway check-levels`, after the level's name.
std::string describe(const CheckedLevel& summary);

/// Checks the levels of a loaded world beyond what loading refuses: every route runs on the roads,
/// the zones and pickups lie on or beside the route, the hazards stand where a bus can meet them
/// fairly, and every clock leaves time to drive the route. A refusal is a DataError naming the file,
/// the level's entry and the field.
class LevelCheck {
public:
    /// The carrier autopilot's cruising speed, km/h: a fire timer must outlast the drive to the stop
    /// that calls it off at this pace.
    static constexpr float town_pace_kmh = 32.0f;
    /// The finish-run autopilot's speed on the straight, km/h: a level's clock must outlast the drive
    /// to the finish at this pace.
    static constexpr float open_road_pace_kmh = RaceBot::cruise_kmh;
    /// m around a level's start where no mine or parked car may stand, so no level is lost on its
    /// first metres.
    static constexpr float start_clear_m = 25.0f;
    /// m from the route's line within which a refuel point, a coin or a gift counts as beside it,
    /// where a bus on the route picks it up: across both lanes of a wide road and a little more.
    static constexpr float beside_route_m = 8.0f;
    /// m beyond a road's edge a route may cut a rounded corner before it counts as off the road.
    static constexpr float road_slack_m = 1.0f;
    /// m between the points at which a route is looked at.
    static constexpr float sample_step_m = 2.0f;

    /// `countdown_s`: seconds the level's clock runs before the bus may drive (the countdown of the
    /// scenes that open with one; 0 where the clock waits for the instructions to close).
    LevelCheck(std::filesystem::path file, const SceneData& scene, double countdown_s);

    /// Checks level `level` (1..20) and tells what it holds; throws DataError on the first fault.
    CheckedLevel check(int level) const;

private:
    /// A junction's square, turned with its first road.
    struct Square {
        glm::vec2 centre{0.0f};
        glm::vec2 axis{0.0f, 1.0f};
        float reach = 0.0f;  ///< m, half its side
    };

    void check_on_roads(const std::vector<glm::vec2>& route, const std::string& where) const;
    /// The lanes lead from `from` to `to`, as the route finder walks them.
    void check_lanes_lead(glm::vec2 from, glm::vec2 to, const std::string& where) const;
    [[noreturn]] void fail(const std::string& where, const std::string& expected, const std::string& found) const;
    CheckedLevel check_carrier(int level, const LevelData& data) const;
    CheckedLevel check_finish_run(int level, const LevelData& data) const;

    std::filesystem::path file_;
    const SceneData& scene_;
    double countdown_s_;
    std::vector<Square> squares_;
    RouteFinder finder_;
};

}  // namespace busway
