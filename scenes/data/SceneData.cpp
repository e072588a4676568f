/*
 * Loads a scene's JSON file into one checked SceneData. The ground size comes first because it
 * bounds the positions read after it, then the road network, from which the straight stretches and
 * the route finder's lanes are derived. Levels draw on all of these, while world and traffic refer
 * to the network's junctions. A rule that is broken ends the load with an exception, so a caller
 * never receives a half-filled scene.
 */
#include "scenes/data/SceneData.h"

#include "scenes/data/DataReader.h"
#include "scenes/data/NetworkData.h"
#include "scenes/roads/RouteFinder.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

namespace busway {

namespace {

// A town from a block to a city: larger grounds cost thousands of ground tiles and lose float
// precision at their edges.
constexpr glm::vec2 smallest_ground{100.0f};
constexpr glm::vec2 largest_ground{5000.0f};
constexpr float smallest_building = 1.0f;

PropData read_prop(const DataReader& entry, glm::vec2 ground) {
    PropData prop;
    prop.kind = entry.field("kind").text();
    if (prop.kind != "cone" && prop.kind != "barrier") entry.field("kind").fail("\"cone\" or \"barrier\"");
    prop.position = entry.field("position").point_on_ground(ground);
    // Left out, the heading stays 0 and the prop faces +Z.
    if (entry.has("heading")) prop.heading = static_cast<float>(entry.field("heading").number_in(-360.0, 360.0));
    return prop;
}

/// `finder` gives the route finder over the scene's lanes, made when a level first needs it.
LevelData read_level(const DataReader& entry, int number, glm::vec2 ground, const std::vector<RoadData>& roads,
                     const std::function<const RouteFinder&()>& finder) {
    LevelData level;
    level.start = entry.field("start").point_on_ground(ground);
    level.heading = static_cast<float>(entry.field("heading").number_in(-360.0, 360.0));
    if (entry.has("props")) {
        entry.each("props", most_props, [&](const DataReader& prop) { level.props.push_back(read_prop(prop, ground)); });
    }
    if (entry.has("sky")) level.sky = read_sky(entry.field("sky"));
    // Levels are numbered from 1, so the last valid number equals level_count; a level beyond it
    // never reaches read_carrier.
    if (entry.has("carrier") && number <= SceneData::level_count) {
        level.carrier = read_carrier(entry.field("carrier"), number, level.start, ground, roads, finder());
    }
    // The race is tried first. When a level has both keys, the second pass finds finish_run
    // already filled and fails at "timed".
    for (const bool timed : {false, true}) {
        const char* key = timed ? "timed" : "race";
        if (!entry.has(key)) continue;
        if (level.finish_run) entry.field(key).fail("a level with a race or a timed run, not both");
        // Calling finder() only here and for a carrier means that a scene with neither never lays
        // out lanes for a route finder.
        level.finish_run = read_finish_run(entry.field(key), timed, level.start, ground, finder());
    }
    return level;
}

// A centre line of n points gives n - 1 stretches, each as wide as the whole road: a curve laid as
// 5 points becomes 4 stretches.
std::vector<RoadData> straight_stretches(const RoadNetwork& network) {
    std::vector<RoadData> stretches;
    for (const NetworkRoad& road : network.roads) {
        const std::vector<glm::vec2> line = centre_line(network, road);
        for (std::size_t i = 1; i < line.size(); ++i) stretches.push_back({line[i - 1], line[i], road.width()});
    }
    return stretches;
}

// Gives the name's index in car_kind_names, so "van" gives 2. There is no return after the last
// line because fail throws.
std::size_t car_kind(const DataReader& entry) {
    const std::string name = entry.text();
    for (std::size_t i = 0; i < std::size(car_kind_names); ++i) {
        if (name == car_kind_names[i]) return i;
    }
    entry.fail("\"hatchback\", \"saloon\" or \"van\"");
}

TrafficData read_traffic(const DataReader& entry, const RoadNetwork& network) {
    TrafficData traffic;
    traffic.cars = entry.field("cars").whole_in(0, most_traffic_cars);
    // Names are kept in file order, repeats included: "saloon", "saloon", "van" is stored as 1, 1,
    // 2. With three known kinds the list may hold up to 12 names.
    const std::size_t kinds = entry.each("kinds", std::size(car_kind_names) * 4,
                                         [&](const DataReader& kind) { traffic.kinds.push_back(car_kind(kind)); });
    if (kinds == 0) entry.field("kinds").fail("one car kind at least");
    // Leaving the key out lights every crossing, whereas a list that is present but empty lights
    // none.
    if (!entry.has("light_crossings")) {
        for (std::size_t j = 0; j < network.junctions.size(); ++j) {
            if (is_crossing(network, j)) traffic.light_crossings.push_back(j);
        }
        return traffic;
    }
    entry.each("light_crossings", network.junctions.size(), [&](const DataReader& id) {
        const std::string name = id.text();
        const auto found = std::find_if(network.junctions.begin(), network.junctions.end(),
                                        [&](const Junction& j) { return j.id == name; });
        // For an unknown id this equals the number of junctions, which is no valid index. The test
        // for the end must therefore stay first in the condition below, so that is_crossing is not
        // called with it.
        const auto index = static_cast<std::size_t>(found - network.junctions.begin());
        if (found == network.junctions.end() || !is_crossing(network, index)) {
            id.fail("the id of a junction where three roads or more meet");
        }
        // Each crossing may be listed once, so the stored indices are unique.
        if (std::find(traffic.light_crossings.begin(), traffic.light_crossings.end(), index) !=
            traffic.light_crossings.end()) {
            id.fail("a crossing not named before");
        }
        traffic.light_crossings.push_back(index);
    });
    return traffic;
}

}  // namespace

SceneData load_scene_data(const std::filesystem::path& file) {
    const nlohmann::json json = DataReader::parse_file(file);
    const DataReader top(file, json);
    SceneData scene;
    const DataReader ground = top.field("ground");
    const glm::vec2 size = ground.field("size").vec2_in(smallest_ground, largest_ground);
    scene.ground_size = size;
    scene.ground_colour = ground.field("colour").colour();
    scene.network = read_network(top.field("network"), size);
    scene.roads = straight_stretches(scene.network);
    // Built on the first call of the lambda and reused by later levels, so the lanes are worked
    // out once at most. The network must be complete before that call, and the lambda is valid
    // only while this function runs, as it captures locals by reference.
    std::optional<RouteFinder> route_finder;
    const auto finder = [&]() -> const RouteFinder& {
        if (!route_finder) route_finder.emplace(traffic_lanes(scene.network));
        return *route_finder;
    };
    // No building is wider, deeper or taller than the ground is long.
    const glm::vec3 largest_building{size.x, std::max(size.x, size.y), size.y};
    // On a ground of 1000 by 400 m a building may be up to 1000 m wide, 1000 m high and 400 m
    // deep.
    top.each("buildings", most_buildings, [&](const DataReader& entry) {
        scene.buildings.push_back({entry.field("position").point_on_ground(size),
                                   entry.field("size").vec3_in(glm::vec3(smallest_building), largest_building),
                                   entry.field("colour").colour()});
    });
    top.each("trees", most_trees, [&](const DataReader& entry) { scene.trees.push_back(entry.point_on_ground(size)); });
    const std::size_t levels = top.each("levels", SceneData::level_count, [&](const DataReader& entry) {
        // The level is read before it is added, so the size is still the count of those before it:
        // the first level sees 0 and gets number 1.
        scene.levels.push_back(read_level(entry, static_cast<int>(scene.levels.size()) + 1, size, scene.roads, finder));
    });
    if (levels != SceneData::level_count) {
        throw DataError(file.string() + ": levels: expected " + std::to_string(SceneData::level_count) +
                        " levels, found " + std::to_string(levels));
    }
    const std::size_t briefings = top.each("briefings", SceneData::level_count, [&](const DataReader& entry) {
        std::string text = entry.text();
        // The size counts bytes, not letters: a UTF-8 letter stored in two bytes uses up two of
        // the 400.
        if (text.empty() || text.size() > longest_briefing) {
            entry.fail("a briefing of 1 to " + std::to_string(longest_briefing) + " bytes");
        }
        scene.briefings.push_back(std::move(text));
    });
    // Briefings belong to levels by position, so the count has to match exactly.
    if (briefings != SceneData::level_count) {
        throw DataError(file.string() + ": briefings: expected " + std::to_string(SceneData::level_count) +
                        " briefings, one per level, found " + std::to_string(briefings));
    }
    // These three entries are optional; without them world and terrain stay empty and traffic
    // keeps its default of no cars and no lights.
    if (top.has("world")) scene.world = read_world(top.field("world"), size, scene.network);
    if (top.has("traffic")) scene.traffic = read_traffic(top.field("traffic"), scene.network);
    if (top.has("terrain")) scene.terrain = read_terrain(top.field("terrain"), size);
    return scene;
}

// Stops at the first level without a carrier. The index in the message counts from 0, unlike the
// level number handed to read_carrier.
void require_carrier_levels(const std::filesystem::path& file, const SceneData& scene) {
    for (std::size_t i = 0; i < scene.levels.size(); ++i) {
        if (!scene.levels[i].carrier) {
            throw DataError(file.string() + ": levels[" + std::to_string(i) + "].carrier: missing");
        }
    }
}

}  // namespace busway
