#pragma once

#include "play/vocabulary/Vocabulary.h"
#include "scenes/data/CarrierData.h"
#include "scenes/data/RaceData.h"
#include "scenes/data/SkyData.h"
#include "scenes/data/WorldData.h"
#include "scenes/roads/RoadNetwork.h"
#include "scenes/terrain/TerrainData.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace busway {

/// A straight stretch of a network's road, junction to junction (a curve gives several).
struct RoadData {
    glm::vec2 from{0.0f};  ///< x, z in metres
    glm::vec2 to{0.0f};
    float width = 10.0f;   ///< m
};

struct BuildingData {
    glm::vec2 position{0.0f};  ///< x, z of the footprint's centre
    glm::vec3 size{10.0f};     ///< width, height, depth
    glm::vec3 colour{0.8f};
};

struct PropData {
    std::string kind;  ///< "cone" or "barrier"
    glm::vec2 position{0.0f};
    float heading = 0.0f;  ///< degrees about +Y, 0 = facing +Z
};

/// One level of a gameplay scene: where the bus starts and what belongs to this level only.
struct LevelData {
    glm::vec2 start{0.0f};
    float heading = 0.0f;
    std::vector<PropData> props;
    /// The carrier level's route, zones and pickups; only the carrier scene's levels have one.
    std::optional<CarrierLevelData> carrier;
    /// A race ("race") or a timed run ("timed") to a finish; a level without either plays as before.
    std::optional<FinishRunData> finish_run;
    /// The time of day and the weather it is played in.
    SkyData sky;
};

// The most of each list a scene file may hold, far past what any world or level needs: every one
// is built into the scene at its start, so a file of thousands more would hold the start up.
/// Buildings of a world (229).
inline constexpr std::size_t most_buildings = 2000;
/// Trees of a world (216).
inline constexpr std::size_t most_trees = 5000;
/// Props of one level (4).
inline constexpr std::size_t most_props = 100;
/// Bytes of one level's briefing (the longest shipped has 240): it must fit the instructions panel.
inline constexpr std::size_t longest_briefing = 400;

/// The kinds of traffic car a scene may name.
inline constexpr const char* car_kind_names[] = {"hatchback", "saloon", "van"};
/// Traffic cars of a world (the busiest ships 40): each runs its own route every physics step.
inline constexpr int most_traffic_cars = 200;

/// The ambient traffic of a world: how many cars drive its lanes, of which kinds, and which
/// crossings have lights.
struct TrafficData {
    int cars = 0;
    std::vector<std::size_t> kinds;  ///< indices in `car_kind_names`, taken in turn; one at least
    /// Indices of the junctions whose approaches have lights; every crossing when the data names none.
    std::vector<std::size_t> light_crossings;
};

/// The world of one gameplay scene and its levels.
struct SceneData {
    static constexpr int level_count = levels_per_mode;

    glm::vec2 ground_size{1000.0f};
    glm::vec3 ground_colour{0.3f, 0.5f, 0.25f};
    RoadNetwork network;
    /// The network's roads as straight stretches, for what asks which road a place is on.
    std::vector<RoadData> roads;
    std::vector<BuildingData> buildings;
    std::vector<glm::vec2> trees;
    std::vector<LevelData> levels;
    std::vector<std::string> briefings;  ///< one per level, UTF-8, typed out in the instructions
    /// The cars and lights of the world; none in a file without "traffic".
    TrafficData traffic;
    /// Hills, a river and bridges; a world without "terrain" lies flat at the road level.
    std::optional<TerrainData> terrain;
    /// The seed and districts its buildings, trees and props are generated from; none in a file
    /// without "world", which has only its listed buildings and trees.
    std::optional<WorldData> world;
};

/// Reads and checks a scene's data file. Throws DataError naming the file, the entry and the field.
SceneData load_scene_data(const std::filesystem::path& file);

/// Refuses a scene that plays carrier levels when one of its levels has no "carrier" entry, naming
/// the file and the entry.
void require_carrier_levels(const std::filesystem::path& file, const SceneData& scene);

}  // namespace busway
