/*
 * Dresses the world from above: one function scatters sixteen clouds, the other copies each
 * level's time and rain into a SkyState on its root. Cloud positions, sizes and speeds follow from
 * the index alone, so each run lays out the same sky. Rain sounds are created under the level's
 * root, so they belong to that level.
 */
#include "scenes/prefabs/SkyBuilder.h"

#include "platform/audio/SoundSource.h"
#include "platform/render/SkyState.h"
#include "platform/render/Visual.h"
#include "traffic/Movement.h"

#include <cmath>
#include <string>
#include <vector>

namespace busway {

void add_clouds(bw::Engine& engine, glm::vec2 extent, float height) {
    // A loose grid of clouds, each nudged off it by a fixed rule so that the grid does not show.
    constexpr int across = 4;
    constexpr int along = 4;
    struct Cloud {
        glm::vec2 at;  ///< share of the extent from the centre
        glm::vec3 size;
    };
    std::vector<Cloud> clouds;
    for (int i = 0; i < across * along; ++i) {
        const float n = static_cast<float>(i);
        // The cell's centre, a share from -0.375 to 0.375, plus a nudge of at most 0.08, so cloud
        // centres start inside the extent. For i = 5, in column 1, u is about -0.125 + 0.064 =
        // -0.061.
        const float u = (static_cast<float>(i % across) + 0.5f) / across - 0.5f + 0.08f * std::sin(1.7f * n);
        const float v = (static_cast<float>(i / across) + 0.5f) / along - 0.5f + 0.08f * std::cos(2.3f * n);
        // Runs from 0.6 to 1.4, so widths lie between 30 and 70 m.
        const float scale = 1.0f + 0.4f * std::sin(0.9f * n);
        clouds.push_back({{u, v}, glm::vec3(50.0f, 11.0f, 30.0f) * scale});
    }
    bw::Object& sky = engine.create("Clouds");
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        bw::Object& cloud = engine.create("Cloud" + std::to_string(i), &sky);
        // Steps of 0, 6 and 12 m; as the cycle of 3 does not divide the 4 columns, grid neighbours
        // differ in height.
        const float rise = static_cast<float>(i % 3) * 6.0f;
        cloud.set_position({clouds[i].at.x * extent.x, height + rise, clouds[i].at.y * extent.y});
        bw::Visual& visual = cloud.add<bw::Visual>();
        visual.model = "cloud";
        visual.primitive = bw::Visual::Primitive::sphere;
        visual.size = clouds[i].size;
        visual.colour = {0.95f, 0.95f, 0.97f, 1.0f};
        // A light breeze, a little faster for the higher clouds.
        cloud.add<Movement>().movementVector = {1.5f + static_cast<float>(i % 3) * 0.5f, 0.0f, 0.4f};
    }
}

namespace {
constexpr float rain_volume = 0.35f;
constexpr float wipers_volume = 0.6f;

void add_loop(bw::Engine& engine, bw::Object& level, const std::string& name, const char* clip, float volume) {
    bw::SoundSource& source = engine.create(name, &level).add<bw::SoundSource>();
    source.set_clip(clip);
    source.set_loop(true);
    source.set_volume(volume);
}
}  // namespace

void add_sky(bw::Engine& engine, const SceneData& data, const std::vector<bw::Object*>& levels) {
    // Stops at the shorter list, so a root without data gets no sky state.
    for (std::size_t i = 0; i < levels.size() && i < data.levels.size(); ++i) {
        const SkyData& sky = data.levels[i].sky;
        bw::SkyState& state = levels[i]->add<bw::SkyState>();
        state.time = sky.time;
        state.rain = sky.rain;
        state.lights_on = sky.time == bw::TimeOfDay::dusk || sky.time == bw::TimeOfDay::night;
        // Dry levels get no sound objects.
        if (!sky.rain) continue;
        add_loop(engine, *levels[i], "RainSound", rain_clip, rain_volume);
        add_loop(engine, *levels[i], "WipersSound", wipers_clip, wipers_volume);
    }
}

}  // namespace busway
