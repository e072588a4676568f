/*
 * Composes fire, a mine's blast and smoke from cones and spheres added to a part sink. Nothing is
 * stored between frames: each shape follows from an age in seconds and the sink's seed, so the
 * same input gives the same picture. The three composers share the flame and smoke helpers and
 * differ in the ages and sizes they pass. Each turns shadows off for its parts and on again at the
 * end.
 */
#include "app/render/EffectModels.h"

#include "platform/render/Visual.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr glm::vec4 flame_outer{1.0f, 0.42f, 0.05f, 0.88f};
constexpr glm::vec4 flame_inner{1.0f, 0.85f, 0.25f, 0.92f};
constexpr int tongues = 7;
constexpr float seconds_to_full_blaze = 1.5f;

float fraction(float x) { return x - std::floor(x); }

struct Smoke {
    int puffs;
    float rate;     ///< loops a second of each puff's rise
    float rise;     ///< m a puff climbs before it thins away
    float radius;   ///< m, a puff's largest
    float shade;    ///< grey level
    float opacity;  ///< of a fresh puff
};

void flames(float age, glm::vec3 size, PartSink& sink) {
    // Flames start at a quarter of their height and are full from 0.75 * 1.5 = 1.125 s.
    const float grown = std::min(1.0f, 0.25f + age / seconds_to_full_blaze);
    for (int i = 0; i < tongues; ++i) {
        const float angle = glm::two_pi<float>() * (static_cast<float>(i) / tongues + sink.seed());
        // Tongue 0 stands in the middle, the odd ones in a near ring and the other even ones in a
        // wider ring.
        const float reach = i == 0 ? 0.0f : size.x * (i % 2 == 0 ? 0.32f : 0.18f);
        // The product of the sines stays in -1..1, so flicker stays in 0.5..1. The index shifts
        // the phase, which keeps the tongues from moving together.
        const float flicker = 0.75f + 0.25f * std::sin(age * 11.0f + static_cast<float>(i) * 1.7f) *
                                          std::sin(age * 7.3f + static_cast<float>(i));
        const float height = size.y * grown * flicker * (i == 0 ? 1.25f : 0.85f);
        const float width = size.x * (i == 0 ? 0.45f : 0.28f);
        const glm::vec3 at{std::cos(angle) * reach, height * 0.5f, std::sin(angle) * reach};
        sink.add(MeshId::cone, at, {width, height, width}, flame_outer, Material::glow);
        sink.add(MeshId::cone, at - glm::vec3(0.0f, height * 0.15f, 0.0f), {width * 0.55f, height * 0.6f, width * 0.55f},
                 flame_inner, Material::glow);
    }
    sink.add(MeshId::sphere, {0.0f, size.y * 0.08f, 0.0f}, {size.x * 0.7f, size.y * 0.25f, size.x * 0.7f}, flame_inner,
             Material::glow);
}

void smoke(float age, float base, const Smoke& kind, PartSink& sink) {
    // Puffs set out one after another; a young fire has not sent the later ones yet.
    const float thickening = std::min(1.0f, age * 1.5f);
    for (int i = 0; i < kind.puffs; ++i) {
        // Puffs are spread evenly over one loop. With 10 puffs at rate 0.3 and age 1, puff 5 is at
        // 0.3 + 0.5 = 0.8, so with a rise of 11 it is 8.8 m above the base.
        const float phase = fraction(age * kind.rate + static_cast<float>(i) / static_cast<float>(kind.puffs));
        const float sway = std::sin(static_cast<float>(i) * 2.3f + age * 0.7f) * 0.6f;
        const glm::vec3 at{sway + phase * 1.8f, base + phase * kind.rise, sway * 0.5f};
        const float radius = kind.radius * (0.35f + 0.65f * phase);
        // Opacity falls to 0 as phase nears 1, which hides the jump back to the base. Thickening
        // fades the smoke in over the first two thirds of a second.
        const glm::vec4 colour{kind.shade, kind.shade, kind.shade, kind.opacity * (1.0f - phase) * thickening};
        sink.add(MeshId::sphere, at, glm::vec3(radius * 2.0f), colour);
    }
}
}  // namespace

void compose_fire(const ModelInput& input, PartSink& sink) {
    const bool burning = input.fire == FireState::Stage::burning;
    const auto age = static_cast<float>(input.fire_age);
    const glm::vec3 size = input.visual.size;
    sink.set_casts_shadow(false);
    if (burning) {
        flames(age, size, sink);
        smoke(age, size.y * 0.8f, {10, 0.3f, 11.0f, 2.2f, 0.1f, 0.8f}, sink);
    } else {
        // Any stage other than burning shows only pale, thin smoke from near the ground, in fixed
        // sizes.
        smoke(age, 0.2f, {8, 0.45f, 5.0f, 1.1f, 0.7f, 0.4f}, sink);
    }
    sink.set_casts_shadow(true);
}

void compose_blast(const ModelInput& input, PartSink& sink) {
    // Shown only while the mine goes off: a full blaze from the first frame, flickering on game time.
    const auto age = static_cast<float>(input.time) + seconds_to_full_blaze;
    const glm::vec3 size = input.visual.size;
    sink.set_casts_shadow(false);
    flames(age, size, sink);
    sink.add(MeshId::sphere, {0.0f, size.y * 0.3f, 0.0f}, size * 0.6f, flame_outer, Material::glow);
    sink.set_casts_shadow(true);
}

void compose_smoke(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    sink.set_casts_shadow(false);
    // The added second puts the age past the fade-in, so the smoke is at full strength from time
    // 0.
    smoke(static_cast<float>(input.time) + 1.0f, 0.0f, {10, 0.35f, size.y * 2.5f, size.x * 0.4f, 0.18f, 0.75f}, sink);
    sink.set_casts_shadow(true);
}

}  // namespace bw
