/*
 * Builds the town's scenery from scaled boxes, cylinders and spheres. Each compose function reads
 * the Visual's size from the input and adds parts to the sink around an origin at the box's
 * centre, so size.y * 0.5f is its top and -size.y * 0.5f its foot. Some parts, such as parapets,
 * railings and hills, stand out of that box. Nothing is kept between calls: variety comes from the
 * sink's seed through varied(), and lamp states come from the input. Composers that switch shadows
 * off do so before adding their first part.
 */
#include "app/render/TownModels.h"

#include "platform/render/Visual.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr glm::vec4 bark{0.38f, 0.26f, 0.16f, 1.0f};
constexpr glm::vec4 dark_metal{0.16f, 0.17f, 0.18f, 1.0f};
constexpr glm::vec4 concrete{0.58f, 0.57f, 0.55f, 1.0f};
constexpr glm::vec4 tunnel_lamp{1.0f, 0.86f, 0.55f, 1.0f};
constexpr float lamp_dim = 0.22f;

// The same seed and salt give the same fraction, so an object keeps its look however often it is
// composed. Seed 0.5 with salt 1 makes 6.685 + 0.618 = 7.303, hence 0.303; salt 2 makes 0.921. The
// result lies from 0 up to 1 for a seed of zero or more, as fmod keeps a minus sign.
float varied(float seed, int salt) { return std::fmod(seed * 13.37f + static_cast<float>(salt) * 0.618f, 1.0f); }
}  // namespace

void compose_ground(const ModelInput& input, PartSink& sink) {
    sink.set_casts_shadow(false);
    sink.add(MeshId::box, glm::vec3(0.0f), input.visual.size, input.visual.colour, Material::grass);
}

void compose_road(const ModelInput& input, PartSink& sink) {
    sink.set_casts_shadow(false);
    sink.add(MeshId::box, glm::vec3(0.0f), input.visual.size, input.visual.colour, Material::asphalt);
}

/// The markings and pavements lie flat on the road and throw no shadow worth drawing.
void flat_piece(const ModelInput& input, PartSink& sink, Material material) {
    sink.set_casts_shadow(false);
    sink.add(MeshId::box, glm::vec3(0.0f), input.visual.size, input.visual.colour, material);
}

void compose_road_line(const ModelInput& input, PartSink& sink) { flat_piece(input, sink, Material::solid_line); }

void compose_road_dashes(const ModelInput& input, PartSink& sink) { flat_piece(input, sink, Material::road_line); }

void compose_zebra(const ModelInput& input, PartSink& sink) { flat_piece(input, sink, Material::zebra); }

void compose_pavement(const ModelInput& input, PartSink& sink) { flat_piece(input, sink, Material::pavement); }

void compose_building(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float seed = sink.seed();
    sink.add(MeshId::box, glm::vec3(0.0f), size, input.visual.colour, Material::facade);
    const float top = size.y * 0.5f;
    const glm::vec4 parapet = shade(input.visual.colour, 0.75f);
    const float rim = 0.35f;
    // The front and back pieces run the full width and the side pieces are two rims shorter, so
    // the four meet at the corners without overlapping: 9.3 long on a roof 10 deep.
    sink.add(MeshId::box, {0, top + 0.4f, size.z * 0.5f - rim * 0.5f}, {size.x, 0.8f, rim}, parapet);
    sink.add(MeshId::box, {0, top + 0.4f, -size.z * 0.5f + rim * 0.5f}, {size.x, 0.8f, rim}, parapet);
    sink.add(MeshId::box, {size.x * 0.5f - rim * 0.5f, top + 0.4f, 0}, {rim, 0.8f, size.z - 2 * rim}, parapet);
    sink.add(MeshId::box, {-size.x * 0.5f + rim * 0.5f, top + 0.4f, 0}, {rim, 0.8f, size.z - 2 * rim}, parapet);
    // Stair house and plant on the roof, placed by the seed.
    const glm::vec2 spot{(varied(seed, 1) - 0.5f) * size.x * 0.5f, (varied(seed, 2) - 0.5f) * size.z * 0.5f};
    sink.add(MeshId::box, {spot.x, top + 1.4f, spot.y}, {4.0f, 2.8f, 3.5f}, shade(input.visual.colour, 0.85f));
    sink.add(MeshId::box, {-spot.x * 0.8f, top + 0.7f, -spot.y}, {2.5f, 1.4f, 2.0f}, concrete);
    sink.add(MeshId::cylinder, {-spot.x * 0.8f + 2.2f, top + 0.9f, -spot.y}, {1.2f, 1.8f, 1.2f}, dark_metal);
}

void compose_tree(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float seed = sink.seed();
    const float bottom = -size.y * 0.5f;
    const float trunk = size.y * 0.42f;
    sink.add(MeshId::cylinder, {0, bottom + trunk * 0.5f, 0}, {size.x * 0.12f, trunk, size.x * 0.12f}, bark);
    // The crown is bounded by the width and by the height, so a squat or a slim tree keeps its
    // proportions. A size of 4 by 8 gives min(4, 4.8) = 4.
    const float crown = std::min(size.x, size.y * 0.6f);
    const glm::vec4 leaves = shade(input.visual.colour, 0.85f + 0.3f * varied(seed, 3));
    sink.add(MeshId::sphere, {0, bottom + trunk + crown * 0.38f, 0}, {crown, crown * 0.9f, crown}, leaves);
    const float lean = (varied(seed, 4) - 0.5f) * crown * 0.3f;
    // Its radius equals its distance below the top, 0.35 crowns, so the tree ends at the box's
    // top.
    sink.add(MeshId::sphere, {lean, bottom + size.y - crown * 0.35f, -lean}, glm::vec3(crown * 0.7f),
             shade(leaves, 1.12f));
    sink.add(MeshId::sphere, {crown * 0.3f, bottom + trunk + crown * 0.25f, crown * 0.2f}, glm::vec3(crown * 0.55f),
             shade(leaves, 0.9f));
}

void compose_turntable(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const glm::vec4 plinth = input.visual.colour;
    // As shares of the height, the plinth fills -0.5 to 0.3, the rim 0.24 to 0.36 and the deck
    // 0.34 to 0.5, so no gap opens between them. Their widths differ slightly, which keeps their
    // sides from coinciding.
    sink.add(MeshId::cylinder, {0, -size.y * 0.1f, 0}, {size.x, size.y * 0.8f, size.z}, plinth);
    sink.add(MeshId::cylinder, {0, size.y * 0.3f, 0}, {size.x * 1.01f, size.y * 0.12f, size.z * 1.01f},
             {0.85f, 0.62f, 0.12f, 1.0f});
    sink.add(MeshId::cylinder, {0, size.y * 0.42f, 0}, {size.x * 0.975f, size.y * 0.16f, size.z * 0.975f},
             shade(plinth, 1.6f), Material::pavement);
}

void compose_cloud(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float seed = sink.seed();
    // Its shadow would be a dark blot sliding over the streets, not the light shade of a real one.
    sink.set_casts_shadow(false);
    const glm::vec4 top = input.visual.colour;
    const glm::vec4 underside = shade(top, 0.86f);
    // A wide, low base that gives the heap its flat bottom, and puffs along it that rise toward the middle.
    sink.add(MeshId::sphere, {0, -size.y * 0.2f, 0}, {size.x, size.y * 0.45f, size.z * 0.8f}, underside, Material::cloud);
    constexpr int puffs = 5;
    for (int i = 0; i < puffs; ++i) {
        // Five puffs give -0.4, -0.2, 0, 0.2 and 0.4 here, and 0.2, 0.6, 1, 0.6 and 0.2 for the
        // middle. Before the seed's share the puffs are thus 0.64, 0.82 and 1 times the height
        // toward the centre.
        const float along = (static_cast<float>(i) + 0.5f) / puffs - 0.5f;
        const float middle = 1.0f - 2.0f * std::abs(along);
        const float puff = size.y * (0.55f + 0.45f * middle) * (0.8f + 0.4f * varied(seed, i + 1));
        // Raising a puff by 0.45 of its own height leaves its underside just below the base's
        // middle whatever its size, so the heap's bottom stays flat.
        const glm::vec3 at{along * size.x * 0.8f, -size.y * 0.2f + puff * 0.45f,
                           (varied(seed, i + 11) - 0.5f) * size.z * 0.35f};
        sink.add(MeshId::sphere, at, {puff * 1.5f, puff, puff * 1.3f}, i % 2 == 0 ? top : shade(top, 0.95f),
                 Material::cloud);
    }
}

void compose_fence(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const bool along_z = size.z >= size.x;
    const float length = along_z ? size.z : size.x;
    // Two posts are the least, since the spacing below divides by posts - 1. A fence 7 long gets 4
    // posts, 2.33 apart, the first and last at its very ends.
    const int posts = std::max(2, static_cast<int>(length / 2.0f) + 1);
    const float bottom = -size.y * 0.5f;
    for (int i = 0; i < posts; ++i) {
        const float at = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(posts - 1);
        const glm::vec3 where = along_z ? glm::vec3(0, 0, at) : glm::vec3(at, 0, 0);
        sink.add(MeshId::box, where, {0.12f, size.y, 0.12f}, shade(input.visual.colour, 0.8f));
    }
    for (const float height : {0.35f, 0.8f}) {
        const glm::vec3 rail = along_z ? glm::vec3(0.06f, 0.1f, length) : glm::vec3(length, 0.1f, 0.06f);
        sink.add(MeshId::box, {0, bottom + size.y * height, 0}, rail, input.visual.colour);
    }
}

void compose_hills(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float seed = sink.seed();
    const float bottom = -size.y * 0.5f;
    const float near_side = -size.z * 0.5f;
    const glm::vec4 colour = input.visual.colour;
    // Far off, and shading the town would only darken the roads along the edge.
    sink.set_casts_shadow(false);
    sink.add(MeshId::box, {0, bottom - 0.05f, 0}, {size.x, 0.1f, size.z}, shade(colour, 1.15f), Material::grass);
    // Ellipsoids half sunk in the ground, wider than the stretch so that neighbours run into each other:
    // a low ridge a few metres behind the fence, a higher one behind it.
    const float front_depth = size.z * (0.12f + 0.05f * varied(seed, 1));
    const float front_height = size.y * (0.6f + 0.5f * varied(seed, 2));
    // The centre lies one half-depth past the foot, so the ridge starts 3 from the near side
    // whatever its depth. Its half width of 0.75 stretches, less a shift of up to 0.15, still
    // passes the stretch's end at 0.5.
    sink.add(MeshId::sphere, {(varied(seed, 3) - 0.5f) * size.x * 0.3f, bottom, near_side + 3.0f + front_depth},
             {size.x * 1.5f, front_height * 2.0f, front_depth * 2.0f}, shade(colour, 0.95f + 0.15f * varied(seed, 4)),
             Material::grass);
    const float back_depth = size.z * (0.25f + 0.05f * varied(seed, 5));
    // From 1.3 to 2.2 times size.y, against 0.6 to 1.1 for the front ridge, so the back one shows
    // above it.
    const float back_height = size.y * (1.3f + 0.9f * varied(seed, 6));
    sink.add(MeshId::sphere, {(varied(seed, 7) - 0.5f) * size.x * 0.4f, bottom, near_side + size.z * 0.3f + back_depth},
             {size.x * 1.8f, back_height * 2.0f, back_depth * 2.0f}, shade(colour, 0.8f + 0.15f * varied(seed, 8)),
             Material::grass);
}

void compose_traffic_light(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    // Heights of 3, 4 and 6 give heads of 0.9, 1 and 1.3. The pole gets the rest, so the box has
    // to be taller than the head.
    const float head = std::clamp(size.y * 0.25f, 0.9f, 1.3f);
    sink.add(MeshId::cylinder, {0, bottom + (size.y - head) * 0.5f, 0}, {0.16f, size.y - head, 0.16f}, dark_metal);
    const float head_y = bottom + size.y - head * 0.5f;
    sink.add(MeshId::box, {0, head_y, 0}, {0.42f, head, 0.32f}, dark_metal);
    const struct {
        LightPhase phase;
        glm::vec4 colour;
        float offset;
    } lamps[] = {{LightPhase::red, {1.0f, 0.1f, 0.05f, 1}, 1},
                 {LightPhase::yellow, {1.0f, 0.75f, 0.05f, 1}, 0},
                 {LightPhase::green, {0.1f, 1.0f, 0.35f, 1}, -1}};
    for (const auto& lamp : lamps) {
        // All three lamps are drawn in every phase, and the ones that don't match are dimmed. They
        // are 0.22 heads across and 0.3 apart, so they don't touch.
        const bool lit = input.light == lamp.phase;
        sink.add(MeshId::sphere, {0, head_y + lamp.offset * head * 0.3f, 0.15f}, glm::vec3(head * 0.22f),
                 lit ? lamp.colour : shade(lamp.colour, lamp_dim), lit ? Material::glow : Material::plain);
    }
}

void compose_street_lamp(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float bottom = -size.y * 0.5f;
    const float top = size.y * 0.5f;
    const float pole_x = -size.x * 0.5f + 0.2f;
    const glm::vec4 metal = input.visual.colour;
    // A pole's shadow is a thin line nobody misses, and hundreds of lamps stand in the sun's view.
    sink.set_casts_shadow(false);
    // Boxes only: hundreds of lamps stand in a view, and a round pole would cost five times the triangles.
    sink.add(MeshId::box, {pole_x, 0.0f, 0.0f}, {0.15f, size.y, 0.15f}, metal);
    sink.add(MeshId::box, {pole_x, bottom + 0.4f, 0.0f}, {0.28f, 0.8f, 0.28f}, shade(metal, 0.8f));
    // The arm stops 0.1 short of both ends of the box, which takes it across the pole and into the
    // head.
    sink.add(MeshId::box, {0.0f, top - 0.12f, 0.0f}, {size.x - 0.2f, 0.08f, 0.08f}, metal);
    const glm::vec3 head{size.x * 0.5f - 0.4f, top - 0.2f, 0.0f};
    sink.add(MeshId::box, head, {0.75f, 0.16f, 0.32f}, shade(metal, 0.8f));
    const glm::vec4 lens = input.lights_on ? glm::vec4(1.0f, 0.9f, 0.66f, 1.0f) : glm::vec4(0.82f, 0.84f, 0.86f, 1.0f);
    sink.add(MeshId::box, head - glm::vec3(0.0f, 0.1f, 0.0f), {0.6f, 0.05f, 0.24f}, lens,
             input.lights_on ? Material::glow : Material::plain);
    if (!input.lights_on) return;
    // Level with the pavement the lamp stands on, so the kerb hides none of the pool.
    sink.add(MeshId::box, {head.x + 0.8f, bottom + 0.02f, 0.0f}, {10.0f, 0.02f, 10.0f}, {1.0f, 0.8f, 0.5f, 0.5f},
             Material::light_pool);
}

void compose_tunnel(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float wall = 1.0f;
    const glm::vec4 colour = input.visual.colour;
    for (const float side : {-1.0f, 1.0f}) {
        // Moving the centres in by half a wall keeps the outer faces on the box: a width of 12
        // puts the walls at -5.5 and 5.5 and leaves 10 clear.
        sink.add(MeshId::box, {side * (size.x - wall) * 0.5f, 0, 0}, {wall, size.y, size.z}, colour);
    }
    sink.add(MeshId::box, {0, (size.y - wall) * 0.5f, 0}, {size.x, wall, size.z}, colour);
    // Portals a little proud of the walls, and a row of lamps under the roof.
    for (const float end : {-1.0f, 1.0f}) {
        sink.add(MeshId::box, {0, size.y * 0.5f - wall * 0.5f, end * size.z * 0.5f}, {size.x + 1.0f, wall * 1.6f, 0.6f},
                 shade(colour, 0.8f));
    }
    // One lamp for each full 8 of length, and one for a shorter tunnel. They stand in the middle
    // of equal shares, so a length of 20 gives two, at -5 and 5.
    const int lamps = std::max(1, static_cast<int>(size.z / 8.0f));
    for (int i = 0; i < lamps; ++i) {
        const float z = -size.z * 0.5f + size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(lamps);
        sink.add(MeshId::box, {0, size.y * 0.5f - wall - 0.05f, z}, {1.2f, 0.1f, 0.3f}, tunnel_lamp, Material::glow);
    }
}

void compose_headwall(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    constexpr float coping = 0.4f;
    // The wall gives up the coping's height at its top: 6 high, it runs from -3 to 2.6 and the
    // coping from 2.6 to 3.
    sink.add(MeshId::box, {0, -coping / 2, 0}, {size.x, size.y - coping, size.z}, input.visual.colour);
    sink.add(MeshId::box, {0, (size.y - coping) / 2, 0}, {size.x, coping, size.z + 0.4f}, shade(input.visual.colour, 0.8f));
}

void compose_water(const ModelInput& input, PartSink& sink) {
    sink.set_casts_shadow(false);
    sink.add(MeshId::box, glm::vec3(0.0f), input.visual.size, input.visual.colour, Material::glass);
}

void compose_bridge(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float top = size.y * 0.5f;
    constexpr float deck = 0.7f;
    // The road's own asphalt lies on the deck, so the deck stops just under it.
    sink.add(MeshId::box, {0, top - 0.02f - deck / 2, 0}, {size.x, deck, size.z}, input.visual.colour);
    const float rail_height = 1.1f;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (size.x / 2 - 0.15f);
        // Above the box's top the kerb takes 0 to 0.3, the posts 0.3 to 1.1 and the rail 1.05 to
        // 1.15, so a change to one height means moving the others.
        sink.add(MeshId::box, {x, top + 0.15f, 0}, {0.4f, 0.3f, size.z}, shade(input.visual.colour, 1.1f));
        sink.add(MeshId::box, {x, top + rail_height, 0}, {0.12f, 0.1f, size.z}, dark_metal);
        const int posts = std::max(2, static_cast<int>(size.z / 2.0f) + 1);
        for (int i = 0; i < posts; ++i) {
            // The end posts stand 0.1 in from the ends. A bridge 10 long gets 6 posts, 1.96 apart.
            const float z = -size.z / 2 + 0.1f + (size.z - 0.2f) * static_cast<float>(i) / static_cast<float>(posts - 1);
            sink.add(MeshId::box, {x, top + rail_height / 2 + 0.15f, z}, {0.08f, rail_height - 0.3f, 0.08f}, dark_metal);
        }
    }
    // What is left below the deck, so the piers end at the box's bottom; the box has to be taller
    // than the deck.
    const float pier = size.y - deck;
    for (const float z : {-size.z / 4, size.z / 4}) {
        sink.add(MeshId::box, {0, top - deck - pier / 2, z}, {size.x * 0.6f, pier, 1.2f}, shade(input.visual.colour, 0.85f));
    }
}

}  // namespace bw
