/*
 * Builds a walking or standing person from boxes and spheres. All measures are fractions of the
 * Visual's height, and the pose follows from game time and the sink's seed alone, so no state is
 * kept between frames.
 */
#include "app/render/PeopleModels.h"

#include "platform/render/Visual.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>

namespace bw {

namespace {
constexpr std::array<glm::vec4, 4> skins{{{0.96f, 0.80f, 0.66f, 1}, {0.80f, 0.60f, 0.45f, 1}, {0.55f, 0.38f, 0.26f, 1},
                                          {0.36f, 0.25f, 0.18f, 1}}};
constexpr std::array<glm::vec4, 4> trousers{{{0.15f, 0.18f, 0.30f, 1}, {0.25f, 0.25f, 0.27f, 1}, {0.35f, 0.28f, 0.20f, 1},
                                             {0.10f, 0.10f, 0.10f, 1}}};
constexpr std::array<glm::vec4, 3> hair{{{0.12f, 0.08f, 0.05f, 1}, {0.45f, 0.30f, 0.12f, 1}, {0.80f, 0.70f, 0.45f, 1}}};
constexpr float stride_per_second = 1.6f;  ///< full leg cycles per second while walking
constexpr float swing_degrees = 28.0f;

// Scrambles the seed into a fraction and scales it to an index; a different salt gives an
// independent-looking choice from the same seed. Seed 0.5 with salt 1 gives 3959.87, fraction
// 0.87, and so entry 3 of 4; salt 2 gives 0.24 and entry 0. The seed must not be negative, as the
// index is unsigned.
template <std::size_t N>
glm::vec4 pick(const std::array<glm::vec4, N>& choices, float seed, int salt) {
    const auto index = static_cast<std::size_t>(std::fmod(seed * 7919.0f + static_cast<float>(salt) * 0.37f, 1.0f) *
                                                static_cast<float>(N));
    return choices[std::min(index, N - 1)];
}

/// A limb hanging from `pivot`, swung forward by `degrees` about X.
void limb(PartSink& sink, glm::vec3 pivot, glm::vec3 size, float degrees, glm::vec4 colour) {
    // The box is centred on its origin, so it is first lowered by half its length to put its top
    // at the pivot, and only then turned. The angle is negated so that positive degrees carry the
    // lower end toward +Z, which is forward.
    const glm::mat4 local = glm::scale(glm::translate(glm::translate(glm::mat4(1.0f), pivot) *
                                                          glm::mat4_cast(turn_about({1, 0, 0}, -degrees)),
                                                      {0.0f, -size.y * 0.5f, 0.0f}),
                                       size);
    sink.add_placed(MeshId::box, local, colour);
}
}  // namespace

void compose_passenger(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float h = size.y;
    const float feet = -h * 0.5f;
    const float hip = feet + h * 0.47f;
    const float shoulder = feet + h * 0.80f;
    const float seed = sink.seed();
    // The seed shifts the phase by up to a full cycle, so people walking together are out of step.
    const float phase = static_cast<float>(input.time) * stride_per_second * 6.2831853f + seed * 6.2831853f;
    const float swing = input.walking ? std::sin(phase) * swing_degrees : 0.0f;
    // Highest when the legs pass each other (swing 0) and zero at full stride, so the body rises
    // twice per cycle.
    const float bob = input.walking ? std::abs(std::cos(phase)) * 0.03f * h : 0.0f;
    const float width = std::min(size.x, h * 0.3f);
    const glm::vec4 skin = pick(skins, seed, 1);
    const glm::vec4 legs = pick(trousers, seed, 2);

    // The legs take opposite signs, and each arm swings against the leg on its own side.
    for (const float side : {-1.0f, 1.0f}) {
        limb(sink, {side * width * 0.2f, hip + bob, 0}, {width * 0.3f, h * 0.46f, width * 0.32f}, side * swing, legs);
        limb(sink, {side * width * 0.56f, shoulder + bob, 0}, {width * 0.2f, h * 0.36f, width * 0.2f}, -side * swing,
             input.visual.colour);
    }
    // Reaches from the hip to 0.04 h above the shoulder, where it overlaps the bottom of the head
    // and serves as the neck.
    sink.add(MeshId::box, {0, (hip + shoulder) * 0.5f + bob + 0.02f * h, 0}, {width * 0.9f, shoulder - hip + 0.04f * h,
                                                                             width * 0.5f},
             input.visual.colour);
    const float head = h * 0.13f;
    const float head_y = shoulder + bob + head * 0.75f;
    sink.add(MeshId::sphere, {0, head_y, 0}, glm::vec3(head), skin);
    // The hair is a little wider than the head but raised and set back, which leaves the face
    // clear in front. Its top, at full bob, comes to 0.9997 h above the feet, so the figure stays
    // inside its box.
    sink.add(MeshId::sphere, {0, head_y + head * 0.18f, -head * 0.08f}, {head * 1.04f, head * 0.75f, head * 1.02f},
             pick(hair, seed, 3));
}

}  // namespace bw
