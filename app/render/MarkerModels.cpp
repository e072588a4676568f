/*
 * Builds road markers out of scaled primitive meshes, handing each part to the sink with its
 * position, size, colour and material. Models are laid out about the middle of the Visual's box,
 * and those that stand on the road measure up from its bottom face. Movement is worked out from
 * the input's time alone, so nothing is kept between frames. The bus stop, drop and refuel zones
 * share a flat bay and put their posts beyond its +X edge.
 */
#include "app/render/MarkerModels.h"

#include "platform/render/Visual.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr glm::vec4 metal{0.55f, 0.57f, 0.60f, 1.0f};
constexpr glm::vec4 dark{0.14f, 0.14f, 0.15f, 1.0f};
constexpr glm::vec4 white{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 sign_blue{0.10f, 0.35f, 0.80f, 1.0f};
constexpr glm::vec4 gold{1.0f, 0.78f, 0.15f, 1.0f};
constexpr glm::vec4 blink_red{1.0f, 0.1f, 0.05f, 1.0f};
constexpr float marking_height = 0.04f;

float bottom_of(const ModelInput& input) { return -input.visual.size.y * 0.5f; }

// The slab spans 0.02 to 0.06 m above the bottom, a gap that keeps it from flickering against a
// road at that height. Shadows go back on at the end so the posts and signs added next cast them.
void bay(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    sink.set_casts_shadow(false);
    glm::vec4 colour = input.visual.colour;
    colour.a = std::min(colour.a, 0.55f);
    sink.add(MeshId::box, {0, bottom_of(input) + marking_height * 0.5f + 0.02f, 0},
             {size.x, marking_height, size.z}, colour, Material::zone);
    sink.set_casts_shadow(true);
}

// Takes the sine in double and narrows afterwards, so the motion stays smooth at large times; the
// rate is in radians per second.
float wave(double time, float rate) { return static_cast<float>(std::sin(time * rate)); }
// Wraps into one turn before narrowing: 5 s at 90 degrees a second is 450, which gives 90.
float turning(double time, float degrees_per_second) {
    return static_cast<float>(std::fmod(time * degrees_per_second, 360.0));
}
}  // namespace

void compose_stop_zone(const ModelInput& input, PartSink& sink) {
    bay(input, sink);
    const glm::vec3 size = input.visual.size;
    const float ground = bottom_of(input);
    // The stop's shelter stands behind the kerb, a prefab of its own; the bay keeps its sign.
    const float x = size.x * 0.5f + 1.6f;
    const float sign_z = size.z * 0.5f;
    sink.add(MeshId::cylinder, {x - 0.4f, ground + 1.4f, sign_z}, {0.08f, 2.8f, 0.08f}, metal);
    sink.add(MeshId::box, {x - 0.4f, ground + 2.6f, sign_z}, {0.06f, 0.6f, 0.6f}, sign_blue, Material::glow);
}

void compose_drop_zone(const ModelInput& input, PartSink& sink) {
    bay(input, sink);
    const glm::vec3 size = input.visual.size;
    const float ground = bottom_of(input);
    const float x = size.x * 0.5f + 0.6f;
    sink.add(MeshId::cylinder, {x, ground + 1.6f, size.z * 0.5f}, {0.08f, 3.2f, 0.08f}, metal);
    // Half the flag's 0.9 m length is taken off z, so one edge meets the pole and the rest trails
    // towards -Z.
    sink.add(MeshId::box, {x, ground + 2.8f, size.z * 0.5f - 0.45f}, {0.04f, 0.7f, 0.9f}, input.visual.colour,
             Material::checker);
}

void compose_arrow(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float hover = wave(input.time, 3.0) * size.y * 0.12f;
    // The right-hand turn applies first: the arrow is tipped to point down, then spun about the
    // upright axis. Its length along Z thus ends up vertical, which is why size.y sets it.
    const glm::quat turn = turn_about({0, 1, 0}, turning(input.time, 90.0f)) * turn_about({1, 0, 0}, 90.0f);
    sink.add(MeshId::arrow, {0, hover, 0}, {size.x, std::min(size.x, size.z) * 0.25f, size.y * 0.8f},
             input.visual.colour, Material::glow, turn);
}

void compose_refuel(const ModelInput& input, PartSink& sink) {
    bay(input, sink);
    const glm::vec3 size = input.visual.size;
    const float ground = bottom_of(input);
    const float canopy = 4.6f;
    for (const float side : {-1.0f, 1.0f}) {
        // Pumps stand a quarter of the bay from the middle but at most 2.5 m: an 8 m bay gives 2,
        // a 12 m bay 2.5. The cap keeps them on the plinth, whose length is capped too.
        const float z = side * std::min(size.z * 0.25f, 2.5f);
        sink.add(MeshId::box, {size.x * 0.5f + 1.0f, ground + 0.9f, z}, {0.7f, 1.8f, 0.5f}, input.visual.colour);
        sink.add(MeshId::box, {size.x * 0.5f + 0.64f, ground + 1.35f, z}, {0.03f, 0.35f, 0.35f}, white, Material::glow);
        sink.add(MeshId::cylinder, {size.x * 0.5f + 0.6f, ground + 0.9f, z + 0.2f}, {0.05f, 0.9f, 0.05f}, dark);
    }
    sink.add(MeshId::box, {size.x * 0.5f + 1.0f, ground + 0.08f, 0}, {1.6f, 0.16f, std::min(size.z, 6.0f) + 0.6f},
             metal);
    sink.add(MeshId::box, {size.x * 0.5f + 1.0f, ground + canopy, 0}, {4.0f, 0.35f, std::min(size.z, 6.0f) + 2.0f},
             white);
    // The band hangs right under the canopy: its top at canopy - 0.25 + 0.075 meets the underside
    // at canopy - 0.175.
    sink.add(MeshId::box, {size.x * 0.5f + 1.0f, ground + canopy - 0.25f, 0}, {4.02f, 0.15f, std::min(size.z, 6.0f) + 2.02f},
             input.visual.colour, Material::glow);
    sink.add(MeshId::cylinder, {size.x * 0.5f + 1.0f, ground + canopy * 0.5f, 0}, {0.3f, canopy, 0.3f}, metal);
}

void compose_mine(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float ground = bottom_of(input);
    const float body = std::max(size.x, size.z);
    // Half the height is 0.225 of the width and the centre sits at 0.18, so the body sinks
    // slightly into the ground.
    sink.add(MeshId::sphere, {0, ground + body * 0.18f, 0}, {body, body * 0.45f, body}, input.visual.colour);
    for (int i = 0; i < 6; ++i) {
        const glm::quat around = turn_about({0, 1, 0}, 60.0f * static_cast<float>(i));
        const glm::vec3 out = around * glm::vec3(0, 0, body * 0.48f);
        // The cone's tip is at +Y; tipping it by 90 degrees aims it along +Z, and around then
        // swings it outwards.
        sink.add(MeshId::cone, out + glm::vec3(0, ground + body * 0.2f, 0), glm::vec3(body * 0.12f), dark,
                 Material::plain, around * turn_about({1, 0, 0}, 90.0f));
    }
    const bool lit = wave(input.time, 9.0) > 0.0f;
    sink.add(MeshId::sphere, {0, ground + body * 0.42f, 0}, glm::vec3(body * 0.15f), lit ? blink_red : shade(blink_red, 0.3f),
             lit ? Material::glow : Material::plain);
}

void compose_coin(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float diameter = std::max(size.x, size.y);
    const glm::quat turn = turn_about({0, 1, 0}, turning(input.time, 140.0f)) * turn_about({1, 0, 0}, 90.0f);
    const float hover = wave(input.time, 2.5) * diameter * 0.1f;
    const glm::vec4 colour = input.visual.colour == glm::vec4(1.0f) ? gold : input.visual.colour;
    sink.add(MeshId::cylinder, {0, hover, 0}, {diameter, std::max(0.08f, diameter * 0.12f), diameter}, colour,
             Material::plain, turn);
    // The inner disc is thicker than the coin at every size, 0.14 against 0.12 for 1 m, so it
    // stands out on both faces.
    sink.add(MeshId::cylinder, {0, hover, 0}, {diameter * 0.7f, std::max(0.1f, diameter * 0.14f), diameter * 0.7f},
             shade(colour, 1.2f), Material::glow, turn);
}

void compose_gift(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    // Adding 1 keeps the bob between 0 and 0.12 of the height, never below the resting place.
    const float hover = (wave(input.time, 2.0) + 1.0f) * size.y * 0.06f;
    const glm::quat turn = turn_about({0, 1, 0}, turning(input.time, 45.0f));
    const glm::vec3 box = size * 0.8f;
    sink.add(MeshId::box, {0, hover, 0}, box, input.visual.colour, Material::plain, turn);
    sink.add(MeshId::box, {0, hover, 0}, {box.x * 0.18f, box.y + 0.02f, box.z + 0.02f}, gold, Material::plain, turn);
    sink.add(MeshId::box, {0, hover, 0}, {box.x + 0.02f, box.y + 0.02f, box.z * 0.18f}, gold, Material::plain, turn);
    for (const float side : {-1.0f, 1.0f}) {
        // The offset is turned with the box before the hover is added, so the bow stays on the
        // lid.
        sink.add(MeshId::sphere, turn * glm::vec3(side * box.x * 0.12f, box.y * 0.5f, 0) + glm::vec3(0, hover, 0),
                 glm::vec3(box.x * 0.25f, box.y * 0.18f, box.x * 0.25f), gold);
    }
}

void compose_finish(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float ground = bottom_of(input);
    // A 3 m Visual still gets a 4.5 m gate, its banner spanning 3.3 to 4.5 m above the ground.
    const float height = std::max(size.y, 4.5f);
    for (const float side : {-1.0f, 1.0f}) {
        sink.add(MeshId::cylinder, {side * size.x * 0.5f, ground + height * 0.5f, 0}, {0.35f, height, 0.35f}, white);
    }
    sink.add(MeshId::box, {0, ground + height - 0.6f, 0}, {size.x, 1.2f, 0.2f}, input.visual.colour, Material::checker);
    sink.set_casts_shadow(false);
    sink.add(MeshId::box, {0, ground + 0.03f, 0}, {size.x, 0.03f, 1.5f}, white, Material::checker);
}

void compose_cone(const ModelInput& input, PartSink& sink) {
    sink.add(MeshId::traffic_cone, glm::vec3(0.0f), input.visual.size, input.visual.colour);
}

void compose_barrier(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float ground = bottom_of(input);
    // The board takes the top 0.4 of the height and the legs the 0.6 below: at 1 m it spans 0.6 to
    // 1.0.
    const float board = size.y * 0.4f;
    sink.add(MeshId::box, {0, ground + size.y - board * 0.5f, 0}, {size.x, board, std::min(size.z, 0.12f)},
             input.visual.colour, Material::stripes);
    for (const float side : {-1.0f, 1.0f}) {
        sink.add(MeshId::box, {side * size.x * 0.4f, ground + (size.y - board) * 0.5f, 0},
                 {0.1f, size.y - board, 0.1f}, metal);
        sink.add(MeshId::box, {side * size.x * 0.4f, ground + 0.04f, 0}, {0.2f, 0.08f, size.z}, dark);
    }
}

}  // namespace bw
