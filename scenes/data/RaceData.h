#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace busway {

class DataReader;
class RouteFinder;

/// An opponent bus of a race: where it stands, its way to the finish and its pace.
struct OpponentData {
    glm::vec2 start{0.0f};
    float heading = 0.0f;            ///< degrees about +Y, 0 = facing +Z
    std::vector<glm::vec2> route;    ///< x, z from its start through the finish and a little past it
    float pace_kmh = 30.0f;          ///< what it cruises at on the straight in town
    std::vector<float> limits_kmh;   ///< the road's limit on each piece of `route`, km/h
};

/// A level that ends at a finish: the player's way there, the finish across the road, and either
/// opponents to beat to it (a race) or a clock to beat (a timed level).
struct FinishRunData {
    std::vector<glm::vec2> route;      ///< x, z from the level's start through the finish and past it
    std::vector<float> limits_kmh;     ///< the road's limit on each piece of `route`, km/h
    glm::vec2 finish{0.0f};            ///< centre of the finish volume
    float finish_heading = 0.0f;       ///< the way across it, degrees about +Y
    std::vector<OpponentData> opponents;
    int seconds = 0;                   ///< the clock's start value, s; 0 in a race
    std::vector<glm::vec2> refuel;     ///< x, z of the refuel points on or beside the route
};

/// Width across the road and depth along it of every finish volume, m.
inline constexpr glm::vec2 finish_size{12.0f, 6.0f};
/// How far a route runs on past its finish, m, so that a bus drives right through it.
inline constexpr float run_past_finish = 20.0f;
/// The most opponents of one race.
inline constexpr std::size_t most_opponents = 2;
/// The most refuel points of one run.
inline constexpr std::size_t most_run_refuel_points = 4;
/// The longest a level's clock may start at, s.
inline constexpr int longest_clock = 3600;

/// Reads a level's "race" entry (`timed` false: one or two opponents, no clock) or "timed" entry
/// (a clock of 1 s or more, no opponents) for a level that starts at `start`, with its refuel points
/// if it has any. Every route is found on the lanes through the entry's points and must pass the
/// finish. Throws DataError naming the file, the entry and the field.
FinishRunData read_finish_run(const DataReader& entry, bool timed, glm::vec2 start, glm::vec2 ground_size,
                              const RouteFinder& finder);

}  // namespace busway
