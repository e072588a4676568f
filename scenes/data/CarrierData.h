#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace busway {

class DataReader;
class RouteFinder;
struct RoadData;

/// A stop or drop zone: a bay on the bus's lane and the passengers who board or alight there.
struct ZoneData {
    glm::vec2 position{0.0f};  ///< x, z of the bay's centre
    float heading = 0.0f;      ///< degrees about +Y, the way the bus drives through it
    glm::vec2 size{4.5f, 10.0f};  ///< width across the lane, length along it
    int passengers = 0;
};

/// A box volume on the ground: a tunnel or the finish.
struct VolumeData {
    glm::vec2 position{0.0f};
    float heading = 0.0f;
    glm::vec2 size{10.0f};  ///< width across the road, length along it
};

/// Something standing in one place, facing one way.
struct PlacedData {
    glm::vec2 position{0.0f};
    float heading = 0.0f;
};

/// What a carrier level holds besides its start: the route the bus takes, its stop, where it ends,
/// and what lies along the way.
struct CarrierLevelData {
    /// From the start marker past the stop to the drop zone or the finish: the points written, or
    /// the way the lanes give from the start "through" the points written.
    std::vector<glm::vec2> route;
    ZoneData stop;
    std::optional<ZoneData> drop;     ///< where the pick-up sends the passengers
    std::optional<VolumeData> finish;  ///< the end of a level that has no drop zone
    std::vector<glm::vec2> refuel;
    std::vector<glm::vec2> mines;     ///< off the route, or in the lane with room to pass
    std::vector<PlacedData> traffic;  ///< parked cars, off the route, or in the lane with room to pass
    std::vector<glm::vec2> coins;
    std::vector<glm::vec2> gifts;
    std::vector<VolumeData> tunnels;
    bool fire = false;  ///< the bus-fire timer runs in this level
};

/// Metres from the route beyond which a mine or a parked car stands clear of the bus's lane, and
/// how near to the route the zones' centres must lie.
inline constexpr float off_route_clearance = 5.0f;
inline constexpr float on_route_tolerance = 3.0f;
/// A mine or parked car nearer the route than `off_route_clearance` stands in the lane. It must stand
/// on the route's road and leave at least `steer_room` metres of that road free on its left, the side
/// a bus pulls out to (a bus's width, a metre from the hazard and some to spare), and lie at least
/// `lane_hazard_spacing` metres along the route from its ends, its corners, its zones and every other
/// mine or parked car, so that a bus has a straight stretch to pull out, pass and pull back in.
inline constexpr float steer_room = 4.5f;
inline constexpr float lane_hazard_spacing = 30.0f;

/// How far a mine's trigger reaches from its centre, metres.
inline constexpr float mine_reach = 0.6f;
/// A parked car's width and length, metres.
inline constexpr glm::vec2 parked_car_footprint{2.0f, 4.5f};

/// Half the width, metres, that something `footprint` wide and long, facing `heading` degrees,
/// takes across a road running along `road_way` (x, z).
float half_across(glm::vec2 footprint, float heading, glm::vec2 road_way);

// The most of each list one carrier level may hold, far past what a level needs (the shipped ones
// need at most 25 route points, 4 refuel points and 3 coins): each is a body or a trigger in the
// physics world, and thousands standing in one place would hold the level's start up.
/// Points of the route.
inline constexpr std::size_t most_route_points = 100;
/// Refuel points.
inline constexpr std::size_t most_refuel_points = 20;
/// Mines.
inline constexpr std::size_t most_mines = 50;
/// Parked cars.
inline constexpr std::size_t most_parked_cars = 50;
/// Coins.
inline constexpr std::size_t most_coins = 200;
/// Gifts.
inline constexpr std::size_t most_gifts = 50;
/// Tunnels.
inline constexpr std::size_t most_tunnels = 20;

/// Reads and checks the "carrier" entry of `level` (1..20), whose bus starts at `start`, on a ground
/// of `ground_size` metres centred on the origin with `roads` on it, whose lanes `finder` walks.
/// Throws DataError naming the file, the entry and the field.
/// A route the lanes give, from `start` along the shortest way through each point of the entry's
/// "through" list in turn, its corners rounded. Throws DataError when a point is off the lanes or
/// the lanes do not lead there.
std::vector<glm::vec2> found_route(const DataReader& entry, glm::vec2 start, glm::vec2 ground, const RouteFinder& finder);

/// The points of the entry's list `name` (none when it is absent, at most `most`), each on the
/// ground. Throws DataError naming the list's entry that is off the ground or too long a list.
std::vector<glm::vec2> read_points(const DataReader& entry, const std::string& name, std::size_t most, glm::vec2 ground);

CarrierLevelData read_carrier(const DataReader& entry, int level, glm::vec2 start, glm::vec2 ground_size,
                              const std::vector<RoadData>& roads, const RouteFinder& finder);

}  // namespace busway
