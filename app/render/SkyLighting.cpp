/*
 * Turns a time of day and rain into the colours and strengths that the shaders use. `of` picks one
 * of four presets and, in rain, dims and greys it; the engine overload first finds the scene's sky
 * state through `active_sky`. `for_map` then derives a brighter copy and leaves the original
 * unchanged.
 */
#include "app/render/SkyLighting.h"

#include "platform/core/Engine.h"

namespace bw {

namespace {
float luminance(glm::vec3 c) { return glm::dot(c, glm::vec3(0.3f, 0.59f, 0.11f)); }

/// Clouds over the sky: greyer, the sun behind them.
glm::vec3 overcast(glm::vec3 c) { return glm::mix(c, glm::vec3(luminance(c) * 0.9f), 0.75f); }

// Sets the sun alone; the ambient and sky colours stay at the struct's defaults, so changing those
// defaults changes noon.
SkyLighting noon() {
    SkyLighting s;
    s.sun_direction = glm::normalize(glm::vec3(-0.45f, 0.78f, -0.38f));
    s.sun_light = glm::vec3(1.0f, 0.95f, 0.86f) * 0.78f;
    return s;
}

SkyLighting morning() {
    SkyLighting s;
    s.sun_direction = glm::normalize(glm::vec3(0.78f, 0.3f, -0.32f));
    s.sun_light = glm::vec3(1.0f, 0.8f, 0.58f) * 0.78f;
    s.ambient_below = {0.30f, 0.28f, 0.27f};
    s.ambient_above = {0.46f, 0.48f, 0.56f};
    s.horizon = {0.96f, 0.80f, 0.64f};
    s.zenith = {0.36f, 0.53f, 0.82f};
    s.below = {0.58f, 0.55f, 0.52f};
    s.sun_glow = {1.0f, 0.75f, 0.45f};
    return s;
}

SkyLighting dusk() {
    SkyLighting s;
    s.sun_direction = glm::normalize(glm::vec3(-0.82f, 0.13f, 0.28f));
    s.sun_light = glm::vec3(1.0f, 0.52f, 0.26f) * 0.7f;
    s.ambient_below = {0.20f, 0.15f, 0.15f};
    s.ambient_above = {0.28f, 0.25f, 0.36f};
    s.horizon = {0.96f, 0.52f, 0.30f};
    s.zenith = {0.20f, 0.22f, 0.44f};
    s.below = {0.32f, 0.26f, 0.26f};
    s.sun_glow = {1.0f, 0.5f, 0.2f};
    s.window_light = 0.6f;
    s.lights_on = true;
    return s;
}

SkyLighting night() {
    SkyLighting s;
    // The moon, high in the south-east, gives a dim blue light.
    s.sun_direction = glm::normalize(glm::vec3(0.35f, 0.62f, 0.5f));
    s.sun_light = glm::vec3(0.45f, 0.55f, 0.85f) * 0.24f;
    s.ambient_below = {0.05f, 0.055f, 0.08f};
    s.ambient_above = {0.08f, 0.10f, 0.17f};
    s.horizon = {0.07f, 0.09f, 0.17f};
    s.zenith = {0.01f, 0.02f, 0.07f};
    s.below = {0.04f, 0.04f, 0.05f};
    s.sun_glow = {0.55f, 0.6f, 0.75f};
    s.window_light = 1.0f;
    s.lights_on = true;
    return s;
}
}  // namespace

SkyLighting SkyLighting::of(TimeOfDay time, bool rain) {
    SkyLighting s;
    switch (time) {
        case TimeOfDay::morning: s = morning(); break;
        case TimeOfDay::noon: s = noon(); break;
        case TimeOfDay::dusk: s = dusk(); break;
        case TimeOfDay::night: s = night(); break;
    }
    // Everything below adjusts the dry preset. Noon's horizon red, for instance, goes from 0.80 to
    // about 0.78 in `overcast` and to 0.66 after the factor of 0.85.
    if (!rain) return s;
    s.rain = true;
    s.wet = 1.0f;
    s.sun_light *= 0.35f;
    s.ambient_below *= 0.85f;
    s.ambient_above = overcast(s.ambient_above) * 0.9f;
    s.horizon = overcast(s.horizon) * 0.85f;
    s.zenith = overcast(s.zenith) * 0.75f;
    s.below = overcast(s.below) * 0.85f;
    s.sun_glow *= 0.12f;
    s.fog_thickness = 1.6f;
    return s;
}

SkyLighting SkyLighting::of(const Engine& engine) {
    const SkyState* sky = active_sky(engine);
    if (sky == nullptr) return of(TimeOfDay::noon, false);
    SkyLighting lighting = of(sky->time, sky->rain);
    // The state's own switch overrides the preset, so lamps can burn by day; `window_light` still
    // follows the time.
    lighting.lights_on = sky->lights_on;
    return lighting;
}

SkyLighting SkyLighting::for_map() const {
    SkyLighting map = *this;
    const SkyLighting dusk_light = dusk();
    // The maximum is taken per channel, so brighter skies keep their own ambient light. At night
    // the light from above rises from (0.08, 0.10, 0.17) to (0.42, 0.375, 0.54).
    map.ambient_below = glm::max(ambient_below, dusk_light.ambient_below * 1.5f);
    map.ambient_above = glm::max(ambient_above, dusk_light.ambient_above * 1.5f);
    return map;
}

const SkyState* active_sky(const Engine& engine) {
    for (const auto& root : engine.roots()) {
        // An inactive root hides its children too. The search goes one level down and finishes a
        // root's children before the next root, so order decides when several objects have a sky.
        if (!root->active_in_hierarchy()) continue;
        if (const auto* sky = root->get<SkyState>()) return sky;
        for (std::size_t i = 0; i < root->child_count(); ++i) {
            const Object& child = root->child(i);
            if (!child.active_in_hierarchy()) continue;
            if (const auto* sky = child.get<SkyState>()) return sky;
        }
    }
    return nullptr;
}

}  // namespace bw
