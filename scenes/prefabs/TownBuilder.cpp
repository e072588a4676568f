#include "scenes/prefabs/TownBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Visual.h"
#include "scenes/prefabs/Placing.h"
#include "scenes/roads/RoadPieces.h"
#include "scenes/terrain/TerrainBuilder.h"
#include "scenes/terrain/TerrainField.h"
#include "scenes/world/Roadside.h"
#include "scenes/world/WorldGenerator.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <map>

namespace busway {

namespace {

constexpr float ground_thickness = 1.0f;
constexpr glm::vec4 road_colour{0.22f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 line_colour{0.93f, 0.93f, 0.90f, 1.0f};
constexpr glm::vec4 pavement_colour{0.62f, 0.61f, 0.58f, 1.0f};

/// The ground is laid in tiles: ray tests against one huge box lose centimetres far from its
/// centre, and the wheels stand on such rays.
constexpr float ground_tile = 200.0f;

/// The solid tiles of a flat slab over `low`..`high` (x, z), under `ground` at the slab's middle.
void slab(bw::Engine& engine, bw::Object& ground, glm::vec2 low, glm::vec2 high) {
    const glm::vec2 extent = high - low;
    const glm::vec2 middle = (low + high) / 2.0f;
    const int columns = static_cast<int>(std::ceil(extent.x / ground_tile));
    const int rows = static_cast<int>(std::ceil(extent.y / ground_tile));
    const glm::vec2 tile{extent.x / columns, extent.y / rows};
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            bw::Object& piece = engine.create("Tile", &ground);
            piece.set_tag("Ground");
            piece.set_local_position({low.x - middle.x + tile.x * (column + 0.5f), 0.0f, low.y - middle.y + tile.y * (row + 0.5f)});
            piece.add<bw::Collider>().set_box({tile.x, ground_thickness, tile.y});
        }
    }
}

void ground(bw::Engine& engine, bw::Object& world, const SceneData& data) {
    // The slab's top is the road surface, y = 0.
    bw::Object& ground = engine.create("Ground", &world);
    ground.set_local_position({0, -ground_thickness / 2, 0});
    const glm::vec3 size{data.ground_size.x, ground_thickness, data.ground_size.y};
    add_visual(ground, "ground", size, glm::vec4(data.ground_colour, 1.0f));
    slab(engine, ground, -data.ground_size / 2.0f, data.ground_size / 2.0f);
}

/// The flat ground round a world's hills, in up to four slabs about their area.
void flat_round(bw::Engine& engine, bw::Object& world, const SceneData& data, const HillArea& area) {
    bw::Object& flat = engine.create("FlatGround", &world);
    const glm::vec2 half = data.ground_size / 2.0f;
    const std::pair<glm::vec2, glm::vec2> slabs[] = {
        {{-half.x, -half.y}, {area.low.x, half.y}},
        {{area.high.x, -half.y}, {half.x, half.y}},
        {{area.low.x, -half.y}, {area.high.x, area.low.y}},
        {{area.low.x, area.high.y}, {area.high.x, half.y}},
    };
    for (const auto& [low, high] : slabs) {
        const glm::vec2 extent = high - low;
        if (extent.x < 1.0f || extent.y < 1.0f) continue;
        const glm::vec2 middle = (low + high) / 2.0f;
        bw::Object& piece = engine.create("Slab", &flat);
        piece.set_local_position({middle.x, -ground_thickness / 2, middle.y});
        add_visual(piece, "ground", {extent.x, ground_thickness, extent.y}, glm::vec4(data.ground_colour, 1.0f));
        slab(engine, piece, low, high);
    }
}

/// The world ends in a wall along the ground's edge, drawn as a fence with hills behind it. Its height
/// is several times a bus's and its thickness many times the half metre a bus at 100 km/h covers in
/// one step, so no bus climbs it, vaults it or passes through it between two steps.
constexpr float bounds_height = 10.0f;
constexpr float bounds_thickness = 20.0f;
constexpr float fence_height = 1.6f;
constexpr float fence_piece = 40.0f;
/// How far the hills reach out beyond the fence, past the far plane of the lowest graphics quality's
/// view from the edge, and how long one stretch of them is.
constexpr float hills_depth = 140.0f;
constexpr float hills_piece = 60.0f;
constexpr glm::vec4 fence_colour{0.86f, 0.82f, 0.72f, 1.0f};

/// One side of the bounds, its object on the middle of the ground's edge, +X along the edge and +Z
/// out of the world.
void bounds_side(bw::Engine& engine, bw::Object& bounds, const std::string& name, glm::vec3 middle, float heading,
                 float length, float bottom, glm::vec4 hills_colour) {
    bw::Object& side = engine.create(name, &bounds);
    side.set_local_position(middle);
    side.set_local_rotation(heading_rotation(heading));
    // Past both ends by the thickness, so that the sides close the corners.
    side.add<bw::Collider>().set_box({length + 2 * bounds_thickness, bounds_height - bottom, bounds_thickness},
                                     {0.0f, (bounds_height + bottom) / 2, bounds_thickness / 2});
    const int fences = std::max(1, static_cast<int>(std::round(length / fence_piece)));
    for (int i = 0; i < fences; ++i) {
        const float piece = length / static_cast<float>(fences);
        bw::Object& fence = engine.create("Fence", &side);
        // Just inside the wall's face, so that a bus stops at the posts rather than in them.
        fence.set_local_position({-length / 2 + piece * (static_cast<float>(i) + 0.5f), fence_height / 2, 0.1f});
        add_visual(fence, "fence", {piece, fence_height, 0.15f}, fence_colour);
    }
    // The hills run on past the corners, so that the two sides' hills meet there.
    const float reach = length + 2 * hills_depth;
    const int stretches = static_cast<int>(std::ceil(reach / hills_piece));
    for (int i = 0; i < stretches; ++i) {
        const float piece = reach / static_cast<float>(stretches);
        bw::Object& hills = engine.create("Hills", &side);
        const glm::vec3 size{piece, 2 * bounds_height, hills_depth};
        hills.set_local_position({-reach / 2 + piece * (static_cast<float>(i) + 0.5f), size.y / 2, size.z / 2});
        add_visual(hills, "hills", size, hills_colour);
    }
}

void bounds(bw::Engine& engine, bw::Object& world, const SceneData& data) {
    bw::Object& bounds = engine.create("Bounds", &world);
    const glm::vec2 half = data.ground_size / 2.0f;
    const glm::vec4 hills_colour(data.ground_colour * 0.85f, 1.0f);
    // A river's bed runs out under the edge: the wall reaches below it, so no bus leaves along it.
    const float bottom = data.terrain && data.terrain->river ? -(data.terrain->river->depth + 2.0f) : 0.0f;
    bounds_side(engine, bounds, "North", {0, 0, half.y}, 0.0f, data.ground_size.x, bottom, hills_colour);
    bounds_side(engine, bounds, "East", {half.x, 0, 0}, 90.0f, data.ground_size.y, bottom, hills_colour);
    bounds_side(engine, bounds, "South", {0, 0, -half.y}, 180.0f, data.ground_size.x, bottom, hills_colour);
    bounds_side(engine, bounds, "West", {-half.x, 0, 0}, -90.0f, data.ground_size.y, bottom, hills_colour);
}

/// What each of the drawn road pieces is painted.
glm::vec4 piece_colour(const std::string& model) {
    if (model == "road") return road_colour;
    if (model == "pavement") return pavement_colour;
    return line_colour;
}

void roads(bw::Engine& engine, bw::Object& world, const SceneData& data) {
    bw::Object& roads = engine.create("Roads", &world);
    int index = 0;
    for (const RoadPiece& piece : road_pieces(data.network)) {
        bw::Object& object = engine.create(piece.model + std::to_string(++index), &roads);
        object.set_local_position(piece.centre);
        object.set_local_rotation(heading_rotation(piece.heading));
        add_visual(object, piece.model, piece.size, piece_colour(piece.model));
    }
}

/// m of the ground under a building's lowest corner or middle, where its foot stands so that no
/// side of it floats over a slope; 0 on flat ground.
float footing(const std::optional<TerrainField>& land, glm::vec2 position, glm::vec2 half) {
    if (!land) return 0.0f;
    float lowest = land->height_at(position);
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        lowest = std::min(lowest, land->height_at(position + corner * half));
    }
    return lowest;
}

float footing(const std::optional<TerrainField>& land, const BuildingData& building) {
    return footing(land, building.position, glm::vec2(building.size.x / 2, building.size.z / 2));
}

void buildings(bw::Engine& engine, bw::Object& world, const SceneData& data, const std::optional<TerrainField>& land) {
    bw::Object& group = engine.create("Buildings", &world);
    int index = 0;
    for (const BuildingData& building : data.buildings) {
        bw::Object& object = engine.create("Building" + std::to_string(++index), &group);
        object.set_local_position(
            {building.position.x, footing(land, building) + building.size.y / 2, building.position.y});
        object.add<bw::Collider>().set_box(building.size);
        add_visual(object, "building", building.size, glm::vec4(building.colour, 1.0f));
    }
}

void trees(bw::Engine& engine, bw::Object& world, const SceneData& data, const std::optional<TerrainField>& land) {
    bw::Object& group = engine.create("Trees", &world);
    int index = 0;
    for (const glm::vec2& tree : data.trees) {
        const float ground = land ? land->height_at(tree) : 0.0f;
        // No tree grows in the river.
        if (land && land->water_level && ground < *land->water_level) continue;
        bw::Object& object = engine.create("Tree" + std::to_string(++index), &group);
        // A little sunk, so that its trunk meets the ground on a slope.
        object.set_local_position({tree.x, ground + (land ? 2.8f : 3.0f), tree.y});
        object.add<bw::Collider>().set_capsule(0.4f, 6.0f);
        add_visual(object, "tree", {3.0f, 6.0f, 3.0f}, {0.20f, 0.45f, 0.18f, 1.0f});
    }
}

constexpr float tunnel_wall = 1.0f;

void solid(bw::Engine& engine, bw::Object& object, const WorldObject& data) {
    switch (data.solid) {
        case WorldSolid::none: return;
        case WorldSolid::box: object.add<bw::Collider>().set_box(data.size); return;
        case WorldSolid::trunk: object.add<bw::Collider>().set_capsule(0.4f, data.size.y); return;
        case WorldSolid::walls:
            for (const float side : {-1.0f, 1.0f}) {
                bw::Object& wall = engine.create("Wall", &object);
                wall.set_local_position({side * (data.size.x - tunnel_wall) / 2, 0.0f, 0.0f});
                wall.add<bw::Collider>().set_box({tunnel_wall, data.size.y, data.size.z});
            }
            return;
    }
}

/// What the world's data generates, in one group per model so that a walk over the scene finds
/// like next to like.
/// On hills each stands on the ground under its lowest corner (its footprint taken square, as it may
/// be turned); nothing is put in the river.
void generated(bw::Engine& engine, bw::Object& world, const SceneData& data, const std::optional<TerrainField>& land) {
    bw::Object& group = engine.create("Generated", &world);
    std::map<std::string, bw::Object*, std::less<>> groups;
    for (const WorldObject& object : generate_world(data)) {
        const glm::vec2 at(object.centre.x, object.centre.z);
        if (land && land->water_level && land->height_at(at) < *land->water_level) continue;
        const float reach = std::max(object.size.x, object.size.z) / 2;
        bw::Object*& parent = groups[object.model];
        if (parent == nullptr) parent = &engine.create(object.model + "s", &group);
        bw::Object& placed = engine.create(object.model, parent);
        placed.set_local_position(object.centre + glm::vec3(0.0f, footing(land, at, glm::vec2(reach)), 0.0f));
        placed.set_local_rotation(heading_rotation(object.heading));
        solid(engine, placed, object);
        add_visual(placed, object.model, object.size, glm::vec4(object.colour, 1.0f));
    }
}

/// A shelter behind the kerb of a level's stop, where its passengers wait.
void shelter(bw::Engine& engine, bw::Object& root, const SceneData& data, const ZoneData& stop) {
    const RoadsideSpot spot = shelter_spot(data.roads, stop);
    bw::Object& object = engine.create("Shelter", &root);
    const glm::vec3 size{shelter_footprint.x, 2.6f, shelter_footprint.y};
    object.set_local_position({spot.centre.x, size.y / 2, spot.centre.y});
    object.set_local_rotation(heading_rotation(spot.heading));
    object.add<bw::Collider>().set_box(size);
    add_visual(object, "shelter", size, {0.30f, 0.45f, 0.62f, 1.0f});
}

/// Road furniture weighs what the real thing does: a plastic cone a few kilograms, a filled
/// plastic barrier some tens. Against an 8 t bus either is knocked aside, not a wall.
constexpr float cone_kg = 4.0f;
constexpr float barrier_kg = 35.0f;

void prop(bw::Engine& engine, bw::Object& root, const PropData& data, int index) {
    bw::Object& object = engine.create(data.kind + std::to_string(index), &root);
    const bool cone = data.kind == "cone";
    const glm::vec3 size = cone ? glm::vec3(0.5f, 0.8f, 0.5f) : glm::vec3(3.0f, 1.0f, 0.4f);
    object.set_local_position({data.position.x, size.y / 2, data.position.y});
    object.set_local_rotation(heading_rotation(data.heading));
    object.add<bw::RigidBody>().set_mass(cone ? cone_kg : barrier_kg);
    object.add<bw::Collider>().set_box(size);
    add_visual(object, data.kind, size, cone ? glm::vec4(1.0f, 0.45f, 0.05f, 1.0f) : glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
}

std::string numbered(const char* stem, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", stem, number);
    return name;
}

}  // namespace

TownParts build_town(bw::Engine& engine, const SceneData& data) {
    bw::Object& world = engine.create("World");
    std::optional<TerrainField> land;
    if (data.terrain) {
        land = derive_terrain(data);
        build_terrain(engine, world, data, *land);
        if (data.terrain->area) flat_round(engine, world, data, *data.terrain->area);
    } else {
        ground(engine, world, data);
    }
    bounds(engine, world, data);
    roads(engine, world, data);
    buildings(engine, world, data, land);
    trees(engine, world, data, land);
    generated(engine, world, data, land);

    TownParts parts;
    bw::Object& levels = engine.create("Levels");
    bw::Object& markers = engine.create("StartMarkers");
    for (int level = 1; level <= static_cast<int>(data.levels.size()); ++level) {
        const LevelData& entry = data.levels[static_cast<std::size_t>(level - 1)];
        bw::Object& root = engine.create(numbered("Level", level), &levels);
        root.set_active(false);
        int index = 0;
        for (const PropData& p : entry.props) prop(engine, root, p, ++index);
        if (entry.carrier) shelter(engine, root, data, entry.carrier->stop);
        parts.levels.push_back(&root);

        bw::Object& marker = engine.create(numbered("Start", level), &markers);
        marker.set_local_position({entry.start.x, 0.0f, entry.start.y});
        marker.set_local_rotation(heading_rotation(entry.heading));
        parts.markers.push_back(&marker);
    }
    return parts;
}

std::vector<bw::RecoveryLane> road_lanes(const SceneData& data) {
    // A bus stands in a junction's square as often as between them: these lanes run on through it.
    std::vector<bw::RecoveryLane> lanes;
    for (const NetworkRoad& road : data.network.roads) {
        std::vector<glm::vec2> way = centre_line(data.network, road);
        for (int direction = 0; direction < 2; ++direction) {
            for (int k = 0; k < road.lanes; ++k) {
                const std::vector<glm::vec2> lane = offset_line(way, (static_cast<float>(k) + 0.5f) * road.lane_width);
                for (std::size_t i = 1; i < lane.size(); ++i) {
                    lanes.push_back({{lane[i - 1].x, 0.0f, lane[i - 1].y}, {lane[i].x, 0.0f, lane[i].y}});
                }
            }
            std::reverse(way.begin(), way.end());
        }
    }
    return lanes;
}

}  // namespace busway
