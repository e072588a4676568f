/*
 * Builds the scenery beside the road from boxes, cylinders and spheres: houses, shops, farm and
 * industrial buildings, stations, shelters, rails and stands. Composers work in metres inside the
 * Visual's box, centred on the origin, with the ground at minus half the height and the front
 * towards +Z. Repeated parts follow one pattern: a count comes from the length and is clamped,
 * then the parts are spread evenly. Colour variety comes from the sink's seed, so the same seed
 * gives the same look.
 */
#include "app/render/WorldModels.h"

#include "platform/render/Visual.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bw {

namespace {
constexpr glm::vec4 metal{0.55f, 0.57f, 0.60f, 1.0f};
constexpr glm::vec4 dark{0.20f, 0.20f, 0.22f, 1.0f};
constexpr glm::vec4 window_glass{0.50f, 0.62f, 0.72f, 1.0f};
constexpr glm::vec4 shelter_glass{0.55f, 0.70f, 0.80f, 0.35f};
constexpr glm::vec4 sign_blue{0.15f, 0.35f, 0.85f, 1.0f};
constexpr std::array<glm::vec4, 4> roof_tiles{{{0.55f, 0.22f, 0.18f, 1.0f},
                                               {0.35f, 0.33f, 0.34f, 1.0f},
                                               {0.48f, 0.30f, 0.22f, 1.0f},
                                               {0.30f, 0.34f, 0.40f, 1.0f}}};
constexpr std::array<glm::vec4, 4> awnings{{{0.15f, 0.45f, 0.30f, 1.0f},
                                            {0.85f, 0.80f, 0.70f, 1.0f},
                                            {0.20f, 0.35f, 0.65f, 1.0f},
                                            {0.90f, 0.60f, 0.15f, 1.0f}}};
constexpr float roof_pitch = 32.0f;  ///< degrees

template <class List>
const glm::vec4& pick(const List& list, float seed) {
    // Scales the seed up before the remainder so that close seeds spread over the list: 0.5 gives
    // 498, and 498 % 4 picks entry 2. The seed must not be negative and the list must not be
    // empty.
    return list[static_cast<std::size_t>(seed * 997.0f) % list.size()];
}

/// A pitched roof whose ridge runs along X over walls `size` wide and deep, their top at `top`.
void pitched_roof(glm::vec3 size, float top, glm::vec4 colour, PartSink& sink) {
    // The extra 0.4 m is the eaves' overhang. Walls 8 m deep give a half of 4.4, slabs 5.19 m long
    // and a rise of 2.75 m. The rise follows the depth alone, not the height of the Visual.
    const float half = size.z * 0.5f + 0.4f;
    const float slope = half / std::cos(glm::radians(roof_pitch));
    const float rise = half * std::tan(glm::radians(roof_pitch));
    for (const float side : {-1.0f, 1.0f}) {
        // A slab is placed by its centre, halfway out and halfway up. The opposite tilts make the
        // two meet at the ridge and come down to wall height at the eaves.
        sink.add(MeshId::box, {0, top + rise * 0.5f, side * half * 0.5f}, {size.x + 0.6f, 0.25f, slope}, colour,
                 Material::plain, turn_about({1, 0, 0}, side * roof_pitch));
    }
    // The gable ends under the roof.
    sink.add(MeshId::box, {0, top + rise * 0.25f, 0}, {size.x - 0.05f, rise * 0.5f, size.z * 0.5f}, shade(colour, 1.6f));
}

/// Windows in a row on the front face at height `y`.
void window_row(glm::vec3 size, float y, int count, PartSink& sink) {
    for (int i = 0; i < count; ++i) {
        // The half step centres a window in its share of the wall: two on a 9 m front sit at -2.25
        // and 2.25. A share narrower than 1.2 m would make them overlap.
        const float x = -size.x * 0.5f + size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        sink.add(MeshId::box, {x, y, size.z * 0.5f + 0.03f}, {1.2f, 1.3f, 0.08f}, window_glass, Material::plain);
    }
}
}  // namespace

void compose_shop(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    sink.add(MeshId::box, {0, 0, 0}, size, input.visual.colour, Material::facade);
    // The shop's front uses fixed metres above the ground, not fractions of its height: glass from
    // 0.2 to 2.8, the awning around 3.4 and the sign up to 4.85. A lower wall would leave the sign
    // above the roof.
    sink.add(MeshId::box, {0, bottom + 1.5f, size.z * 0.5f + 0.05f}, {size.x * 0.8f, 2.6f, 0.1f}, window_glass);
    const glm::vec4 awning = pick(awnings, sink.seed());
    // The tilt drops the outer edge to about 3.06 m, still above the glass, while the inner edge
    // ends just inside the wall.
    sink.add(MeshId::box, {0, bottom + 3.4f, size.z * 0.5f + 1.0f}, {size.x - 0.4f, 0.1f, 2.2f}, awning, Material::stripes,
             turn_about({1, 0, 0}, 18.0f));
    sink.add(MeshId::box, {0, bottom + 4.5f, size.z * 0.5f + 0.1f}, {size.x * 0.6f, 0.7f, 0.15f},
             shade(awning, 1.3f), Material::glow);
}

void compose_house(const ModelInput& input, PartSink& sink) {
    const glm::vec3 full = input.visual.size;
    const float bottom = -full.y * 0.5f;
    // Walls take 62 % of the height and the roof starts from there.
    const float walls = full.y * 0.62f;
    const glm::vec3 body{full.x, walls, full.z};
    sink.add(MeshId::box, {0, bottom + walls * 0.5f, 0}, body, input.visual.colour);
    pitched_roof(body, bottom + walls, pick(roof_tiles, sink.seed()), sink);
    sink.add(MeshId::box, {full.x * 0.2f, bottom + 1.1f, full.z * 0.5f + 0.03f}, {1.1f, 2.2f, 0.08f},
             shade(input.visual.colour, 0.45f));
    // One window per 3.5 m and at least two: an 11 m front gets 3, at -3.67, 0 and 3.67.
    window_row(body, bottom + walls * 0.72f, std::max(2, static_cast<int>(full.x / 3.5f)), sink);
    sink.add(MeshId::box, {-full.x * 0.3f, bottom + full.y * 0.9f, -full.z * 0.15f}, {0.8f, 2.0f, 0.8f},
             {0.55f, 0.30f, 0.25f, 1.0f});
}

void compose_hedge(const ModelInput& input, PartSink& sink) {
    sink.add(MeshId::box, {0, 0, 0}, input.visual.size, input.visual.colour, Material::grass);
}

void compose_field(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    // The switch holds for the parts added after it, so it comes before the first one.
    sink.set_casts_shadow(false);
    // Soil fills the lower half of the box and the crop rows stand on it in the upper half.
    sink.add(MeshId::box, {0, -size.y * 0.25f, 0}, {size.x, size.y * 0.5f, size.z}, shade(input.visual.colour, 0.7f),
             Material::grass);
    // About one row per 6 m: a 40 m field gets 6 rows, 6.67 m apart and 4 m wide, with bare soil
    // between them. The limits keep the part count small on long fields.
    const int rows = std::clamp(static_cast<int>(size.z / 6.0f), 2, 12);
    for (int i = 0; i < rows; ++i) {
        const float z = -size.z * 0.5f + size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(rows);
        sink.add(MeshId::box, {0, size.y * 0.25f, z}, {size.x - 1.0f, size.y * 0.5f, size.z / rows * 0.6f},
                 input.visual.colour, Material::grass);
    }
}

void compose_barn(const ModelInput& input, PartSink& sink) {
    const glm::vec3 full = input.visual.size;
    const float bottom = -full.y * 0.5f;
    const float walls = full.y * 0.6f;
    const glm::vec3 body{full.x, walls, full.z};
    sink.add(MeshId::box, {0, bottom + walls * 0.5f, 0}, body, input.visual.colour);
    pitched_roof(body, bottom + walls, {0.35f, 0.36f, 0.38f, 1.0f}, sink);
    // The centre at 0.4 and the height of 0.8 of the walls make the gate start at the ground.
    sink.add(MeshId::box, {0, bottom + walls * 0.4f, full.z * 0.5f + 0.04f}, {full.x * 0.35f, walls * 0.8f, 0.08f},
             shade(input.visual.colour, 0.6f));
}

void compose_silo(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    // The cylinder stops half a width below the top, where the sphere's centre sits, so the upper
    // half of the sphere forms the dome. For 4 by 12 m it runs from -6 to 4 and the dome ends at
    // 6. The height must exceed half the width.
    sink.add(MeshId::cylinder, {0, -size.x * 0.25f, 0}, {size.x, size.y - size.x * 0.5f, size.z}, input.visual.colour);
    sink.add(MeshId::sphere, {0, size.y * 0.5f - size.x * 0.5f, 0}, {size.x, size.x, size.z}, shade(input.visual.colour, 0.9f));
}

void compose_warehouse(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    const float walls = size.y * 0.8f;
    sink.add(MeshId::box, {0, bottom + walls * 0.5f, 0}, {size.x, walls, size.z}, input.visual.colour);
    // Saw-tooth roof: glazed slopes facing -Z, one tooth every 8 m or so.
    const int teeth = std::clamp(static_cast<int>(size.z / 8.0f), 1, 8);
    const float tooth = size.z / static_cast<float>(teeth);
    const float rise = size.y - walls;
    // A slab is the hypotenuse of one tooth. A 30 m deep, 10 m high hall gets 3 teeth of 10 m with
    // a 2 m rise, so slabs are 10.2 m long and tilted 11.3 degrees.
    const float slope = std::sqrt(tooth * tooth + rise * rise);
    const float angle = glm::degrees(std::atan2(rise, tooth));
    for (int i = 0; i < teeth; ++i) {
        const float z = -size.z * 0.5f + tooth * (static_cast<float>(i) + 0.5f);
        sink.add(MeshId::box, {0, bottom + walls + rise * 0.5f, z}, {size.x, 0.2f, slope}, shade(input.visual.colour, 0.8f),
                 Material::plain, turn_about({1, 0, 0}, angle));
    }
    // One gate per 12 m of front, from 1 to 6; a 30 m front has 2, at ±7.5. They are 5 m high from
    // the ground, so the walls should be at least that high.
    const int doors = std::clamp(static_cast<int>(size.x / 12.0f), 1, 6);
    for (int i = 0; i < doors; ++i) {
        const float x = -size.x * 0.5f + size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(doors);
        sink.add(MeshId::box, {x, bottom + 2.5f, size.z * 0.5f + 0.04f}, {4.5f, 5.0f, 0.08f}, {0.80f, 0.60f, 0.20f, 1.0f},
                 Material::stripes);
    }
}

void compose_chimney(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    sink.add(MeshId::cylinder, {0, 0, 0}, size, input.visual.colour);
    // The dark rim covers the top metre and is 15 % wider than the shaft, which keeps its faces
    // off the shaft's.
    sink.add(MeshId::cylinder, {0, size.y * 0.5f - 0.5f, 0}, {size.x * 1.15f, 1.0f, size.z * 1.15f}, dark);
}

void compose_station_hall(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    sink.add(MeshId::box, {0, 0, 0}, size, input.visual.colour, Material::facade);
    // Glass stands from 0.2 to 3.8 m above the ground whatever the height of the hall, while the
    // sign below hangs from the top.
    sink.add(MeshId::box, {0, bottom + 2.0f, size.z * 0.5f + 0.05f}, {size.x * 0.9f, 3.6f, 0.1f}, window_glass);
    sink.add(MeshId::box, {0, size.y * 0.5f - 1.0f, size.z * 0.5f + 0.12f}, {size.x * 0.4f, 1.2f, 0.15f}, sign_blue,
             Material::glow);
}

void compose_bus_station(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float top = size.y * 0.5f;
    sink.add(MeshId::box, {0, top - 0.3f, 0}, {size.x, 0.6f, size.z}, input.visual.colour);
    // The minimum of 2 also keeps `posts - 1` from being zero in the divisions below.
    const int posts = std::clamp(static_cast<int>(size.x / 12.0f) + 1, 2, 8);
    for (int i = 0; i < posts; ++i) {
        // Posts stand half a metre in from the ends, with the first and last on those lines: a 30
        // m canopy has 3, at -14.5, 0 and 14.5.
        const float x = -size.x * 0.5f + 0.5f + (size.x - 1.0f) * static_cast<float>(i) / static_cast<float>(posts - 1);
        for (const float z : {-0.35f, 0.35f}) {
            sink.add(MeshId::cylinder, {x, 0, z * size.z}, {0.4f, size.y, 0.4f}, metal);
        }
    }
    // Bay markings under the canopy.
    sink.set_casts_shadow(false);
    // There is one marking fewer than there are posts along the length. They are 4 cm thick with
    // their underside on the ground.
    for (int i = 0; i < posts - 1; ++i) {
        const float x = -size.x * 0.5f + (size.x - 1.0f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(posts - 1);
        sink.add(MeshId::box, {x, -top + 0.02f, 0}, {4.0f, 0.04f, size.z * 0.7f}, {0.95f, 0.8f, 0.15f, 1.0f}, Material::zone);
    }
}

void compose_shelter(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    const float back = -size.z * 0.5f + 0.05f;
    sink.add(MeshId::box, {0, size.y * 0.5f - 0.05f, 0}, {size.x, 0.1f, size.z}, metal);
    // The pane covers 2 to 94 % of the height, 0.05 to 2.35 m on a 2.5 m shelter, so it stops
    // short of both ground and roof.
    sink.add(MeshId::box, {0, bottom + size.y * 0.48f, back}, {size.x - 0.2f, size.y * 0.92f, 0.06f}, shelter_glass,
             Material::glass);
    for (const float end : {-1.0f, 1.0f}) {
        sink.add(MeshId::box, {end * (size.x * 0.5f - 0.05f), 0, back}, {0.1f, size.y, 0.1f}, metal);
        sink.add(MeshId::box, {end * (size.x * 0.5f - 0.05f), 0, size.z * 0.5f - 0.1f}, {0.1f, size.y, 0.1f}, metal);
    }
    sink.add(MeshId::box, {0, bottom + 0.45f, back + 0.4f}, {size.x * 0.7f, 0.08f, 0.5f}, input.visual.colour);
    // The sign stands on the roof at the front corner and rises 0.65 m above the Visual's box.
    sink.add(MeshId::box, {size.x * 0.5f - 0.05f, size.y * 0.5f + 0.35f, size.z * 0.5f - 0.1f}, {0.06f, 0.6f, 0.6f},
             sign_blue, Material::glow);
}

void compose_guard_rail(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    sink.add(MeshId::box, {0, bottom + size.y * 0.7f, 0}, {size.x * 0.5f, size.y * 0.35f, size.z}, input.visual.colour);
    // Both ends get a post, hence the + 1: a 20 m rail has 4, 6.67 m apart. From 138 m on the
    // count stays at 24 and the gaps grow.
    const int posts = std::clamp(static_cast<int>(size.z / 6.0f) + 1, 2, 24);
    for (int i = 0; i < posts; ++i) {
        const float z = -size.z * 0.5f + size.z * static_cast<float>(i) / static_cast<float>(posts - 1);
        sink.add(MeshId::box, {size.x * 0.25f, bottom + size.y * 0.4f, z}, {0.12f, size.y * 0.8f, 0.12f}, dark);
    }
}

void compose_grandstand(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    constexpr int tiers = 6;
    // The steps use the front 80 % of the depth; the columns stand in the strip left behind them.
    const float tier_depth = size.z * 0.8f / tiers;
    for (int i = 0; i < tiers; ++i) {
        // Steps rise from the front to 60 % of the height at the back: 1 to 6 m in a 10 m stand. A
        // step is solid down to the ground, so no gap shows beneath it.
        const float height = size.y * 0.6f * static_cast<float>(i + 1) / tiers;
        const float z = size.z * 0.5f - tier_depth * (static_cast<float>(i) + 0.5f);
        sink.add(MeshId::box, {0, bottom + height * 0.5f, z}, {size.x, height, tier_depth}, input.visual.colour);
        // The seat row sits towards the front of its step, and odd and even rows alternate between
        // red and white.
        sink.add(MeshId::box, {0, bottom + height + 0.25f, z + tier_depth * 0.2f}, {size.x - 1.0f, 0.5f, tier_depth * 0.35f},
                 i % 2 == 0 ? glm::vec4(0.80f, 0.15f, 0.15f, 1.0f) : glm::vec4(0.95f, 0.95f, 0.95f, 1.0f));
    }
    // The roof spans the full depth and reaches 0.5 m past either side.
    sink.add(MeshId::box, {0, size.y * 0.5f - 0.2f, 0}, {size.x + 1.0f, 0.4f, size.z}, metal);
    for (const float x : {-0.48f, -0.16f, 0.16f, 0.48f}) {
        sink.add(MeshId::cylinder, {x * size.x, 0, -size.z * 0.45f}, {0.5f, size.y, 0.5f}, dark);
    }
}

}  // namespace bw
