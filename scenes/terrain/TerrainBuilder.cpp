#include "scenes/terrain/TerrainBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/render/TerrainSurface.h"
#include "platform/render/Visual.h"
#include "scenes/prefabs/Placing.h"
#include "scenes/world/WorldGenerator.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>

namespace busway {

namespace {

constexpr glm::vec4 water_colour{0.16f, 0.33f, 0.42f, 1.0f};
constexpr glm::vec4 bridge_colour{0.66f, 0.64f, 0.60f, 1.0f};
constexpr float water_thickness = 0.5f;
/// m a railing stands above the deck: over a bus's wheels and bumper, so none drives off the side.
constexpr float railing_height = 1.2f;
constexpr float railing_thickness = 0.3f;
constexpr float deck_thickness = 1.0f;
constexpr glm::vec4 headwall_colour{0.55f, 0.54f, 0.51f, 1.0f};
/// m a headwall reaches down behind the tube's portal, so that no gap shows over its roof.
constexpr float headwall_overlap = 1.0f;

/// The drawn ground in patches that share their edge points, so they meet without a seam.
void patches(bw::Engine& engine, bw::Object& ground, const SceneData& data, const TerrainField& field, glm::vec2 centre) {
    for (int r0 = 0; r0 + 1 < field.rows; r0 += patch_squares) {
        for (int c0 = 0; c0 + 1 < field.columns; c0 += patch_squares) {
            const int columns = std::min(patch_squares, field.columns - 1 - c0) + 1;
            const int rows = std::min(patch_squares, field.rows - 1 - r0) + 1;
            bw::Object& patch = engine.create("Patch", &ground);
            patch.set_local_position({field.corner.x + field.spacing * static_cast<float>(c0) - centre.x, 0.0f,
                                      field.corner.y + field.spacing * static_cast<float>(r0) - centre.y});
            bw::TerrainSurface& surface = patch.add<bw::TerrainSurface>();
            surface.columns = columns;
            surface.rows = rows;
            surface.spacing = field.spacing;
            surface.colour = data.ground_colour;
            surface.highest = field.highest;
            surface.heights.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
            for (int r = r0; r < r0 + rows; ++r) {
                const auto row = field.heights.begin() + static_cast<std::ptrdiff_t>(r) * field.columns + c0;
                surface.heights.insert(surface.heights.end(), row, row + columns);
            }
        }
    }
}

/// The water along each stretch of the river, each reaching half the width past its ends so that
/// the stretches overlap at the bends.
void river(bw::Engine& engine, bw::Object& world, const RiverData& data, float water_level) {
    bw::Object& river = engine.create("River", &world);
    for (std::size_t i = 1; i < data.points.size(); ++i) {
        const glm::vec2 from = data.points[i - 1];
        const glm::vec2 to = data.points[i];
        const glm::vec2 middle = (from + to) / 2.0f;
        bw::Object& water = engine.create("Water", &river);
        water.set_local_position({middle.x, water_level - water_thickness / 2, middle.y});
        water.set_local_rotation(heading_rotation(heading_of(to - from)));
        add_visual(water, "water", {data.width, water_thickness, glm::distance(from, to) + data.width / 2}, water_colour);
    }
}

void bridge(bw::Engine& engine, bw::Object& group, const Bridge& bridge, float depth, int number) {
    bw::Object& deck = engine.create("Bridge" + std::to_string(number), &group);
    deck.set_tag("Ground");
    deck.set_local_position({bridge.centre.x, 0.0f, bridge.centre.y});
    deck.set_local_rotation(heading_rotation(bridge.heading));
    // The deck's top is the road's level, as the carved ground on both banks is.
    deck.add<bw::Collider>().set_box({bridge.width, deck_thickness, bridge.length}, {0, -deck_thickness / 2, 0});
    bw::Object& drawn = engine.create("Span", &deck);
    drawn.set_local_position({0, -depth / 2, 0});
    add_visual(drawn, "bridge", {bridge.width, depth, bridge.length}, bridge_colour);
    for (const float side : {-1.0f, 1.0f}) {
        bw::Object& railing = engine.create(side < 0 ? "RailingLeft" : "RailingRight", &deck);
        railing.set_local_position({side * (bridge.width - railing_thickness) / 2, railing_height / 2, 0});
        railing.add<bw::Collider>().set_box({railing_thickness, railing_height, bridge.length});
    }
}

/// A lintel over the tube and a cheek down to the ground on each side of it.
void headwall(bw::Engine& engine, bw::Object& group, const Headwall& wall, int number) {
    bw::Object& object = engine.create("Headwall" + std::to_string(number), &group);
    object.set_local_position({wall.centre.x, 0.0f, wall.centre.y});
    object.set_local_rotation(heading_rotation(wall.heading));
    const float bottom = tunnel_height - headwall_overlap;
    const auto part = [&](const char* name, glm::vec3 centre, glm::vec3 size) {
        bw::Object& piece = engine.create(name, &object);
        piece.set_local_position(centre);
        piece.add<bw::Collider>().set_box(size);
        add_visual(piece, "headwall", size, headwall_colour);
    };
    part("Lintel", {0.0f, (bottom + wall.top) / 2, 0.0f}, {wall.opening, wall.top - bottom, wall.depth});
    const float cheek = (wall.width - wall.opening) / 2;
    for (const float side : {-1.0f, 1.0f}) {
        part(side < 0 ? "CheekLeft" : "CheekRight", {side * (wall.opening + cheek) / 2, wall.top / 2, 0.0f},
             {cheek, wall.top, wall.depth});
    }
}

}  // namespace

void build_terrain(bw::Engine& engine, bw::Object& world, const SceneData& data, const TerrainField& field) {
    bw::Object& ground = engine.create("Ground", &world);
    ground.set_tag("Ground");
    // The height field is centred on its object: a grid over part of the ground moves the object.
    const glm::vec2 centre = data.terrain->area
                                 ? field.corner + glm::vec2(field.columns - 1, field.rows - 1) * field.spacing / 2.0f
                                 : glm::vec2(0.0f);
    ground.set_local_position({centre.x, 0.0f, centre.y});
    ground.add<bw::Collider>().set_height_field(field.heights, field.columns, field.rows, field.spacing);
    patches(engine, ground, data, field, centre);
    if (!field.headwalls.empty()) {
        bw::Object& headwalls = engine.create("Headwalls", &world);
        int number = 0;
        for (const Headwall& wall : field.headwalls) headwall(engine, headwalls, wall, ++number);
    }
    if (!data.terrain->river || !field.water_level) return;
    river(engine, world, *data.terrain->river, *field.water_level);
    bw::Object& bridges = engine.create("Bridges", &world);
    int number = 0;
    for (const Bridge& b : field.bridges) bridge(engine, bridges, b, data.terrain->river->depth, ++number);
}

}  // namespace busway
