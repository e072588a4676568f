#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace busway {

class DataReader;
struct RoadNetwork;

/// What a district's lots are filled with.
enum class DistrictKind : std::uint8_t {
    centre,       ///< tall blocks
    market,       ///< shops with awnings
    residential,  ///< houses with gardens and hedges
    station,      ///< a bus station with shelters
    farm,         ///< sheds, fenced fields, hedgerows
    village,      ///< cottages close together, trees
    suburb,       ///< detached houses on wide plots
    industrial,   ///< sheds, warehouses and chimneys
    highway,      ///< no lots: barriers along the roads, trees beyond them
};

/// The district kinds by the names the data gives them, in the order of `DistrictKind`.
inline constexpr const char* district_kind_names[] = {"centre",  "market", "residential", "station", "farm",
                                                      "village", "suburb", "industrial",  "highway"};

/// A rectangle of the world whose lots are filled one way.
struct DistrictData {
    DistrictKind kind = DistrictKind::centre;
    glm::vec2 low{0.0f};   ///< x, z of its corner nearest -X, -Z, m
    glm::vec2 high{0.0f};  ///< x, z of the opposite corner, m
};

/// A lit tube over one straight road of the network.
struct TunnelData {
    std::size_t road = 0;  ///< index in the network's roads
};

/// The generated part of a world: everything but the roads comes from the seed and the districts.
struct WorldData {
    std::uint32_t seed = 1;
    /// Earlier districts win where they overlap.
    std::vector<DistrictData> districts;
    std::vector<TunnelData> tunnels;
    /// A grandstand beside the finish of each level that has one.
    bool grandstands = false;
};

// A district is laid in lots along its roads at the scene's start: far past what a world needs.
/// Districts of a world.
inline constexpr std::size_t most_districts = 64;
/// Tunnels of a world.
inline constexpr std::size_t most_world_tunnels = 32;

/// Reads and checks the "world" entry of a scene on a ground of `ground_size` metres with `network`
/// on it: every district a rectangle on the ground, every tunnel on a straight road of the network
/// named by its two junctions. Throws DataError naming the file, the entry and the field.
WorldData read_world(const DataReader& entry, glm::vec2 ground_size, const RoadNetwork& network);

}  // namespace busway
