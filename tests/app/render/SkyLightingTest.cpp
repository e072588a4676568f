#include "app/render/SceneCollector.h"
#include "app/render/SkyLighting.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "scenes/GameScenes.h"
#include "scenes/data/SceneData.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace bw {
namespace {

float brightness(glm::vec3 c) { return glm::dot(c, glm::vec3(0.3f, 0.59f, 0.11f)); }

TEST(SkyLighting, EachTimeOfDayHasItsOwnSunAndNightItsLamps) {
    struct Case {
        TimeOfDay time;
        float lowest_sun;   // the sun's height over the horizon, as the y of its direction
        float highest_sun;
        bool lights_on;
    };
    const Case cases[] = {
        {TimeOfDay::morning, 0.15f, 0.4f, false},
        {TimeOfDay::noon, 0.6f, 1.0f, false},
        {TimeOfDay::dusk, 0.05f, 0.3f, true},
        {TimeOfDay::night, 0.0f, 1.0f, true},
    };
    float brighter = 1e9f;
    for (const Case& c : cases) {
        const SkyLighting dry = SkyLighting::of(c.time, false);
        EXPECT_GE(dry.sun_direction.y, c.lowest_sun) << static_cast<int>(c.time);
        EXPECT_LE(dry.sun_direction.y, c.highest_sun) << static_cast<int>(c.time);
        EXPECT_NEAR(glm::length(dry.sun_direction), 1.0f, 1e-4f);
        EXPECT_EQ(dry.lights_on, c.lights_on) << static_cast<int>(c.time);
        EXPECT_EQ(dry.wet, 0.0f);
        // Rain wets the roads and hides the sun behind its clouds.
        const SkyLighting rain = SkyLighting::of(c.time, true);
        EXPECT_TRUE(rain.rain);
        EXPECT_EQ(rain.wet, 1.0f);
        EXPECT_LT(brightness(rain.sun_light), brightness(dry.sun_light));
        EXPECT_GT(rain.fog_thickness, dry.fog_thickness);
        if (c.time != TimeOfDay::morning) {
            // Noon, dusk and night, in that order, each darker than the one before.
            const float light = brightness(dry.sun_light + dry.ambient_above + dry.horizon);
            EXPECT_LT(light, brighter) << static_cast<int>(c.time);
            brighter = light;
        }
    }
    // The night is dark blue, lit by a moon far dimmer than the sun; its windows are lit.
    const SkyLighting night = SkyLighting::of(TimeOfDay::night, false);
    EXPECT_LT(brightness(night.horizon), 0.15f);
    EXPECT_GT(night.horizon.b, night.horizon.r);
    EXPECT_LT(brightness(night.sun_light), 0.25f * brightness(SkyLighting::of(TimeOfDay::noon, false).sun_light));
    EXPECT_EQ(night.window_light, 1.0f);
    // Dusk is orange: its low sun is far redder than it is blue.
    const SkyLighting dusk = SkyLighting::of(TimeOfDay::dusk, false);
    EXPECT_GT(dusk.sun_light.r, 2.5f * dusk.sun_light.b);
}

/// The real carrier scene as the game builds it, on a level of the data file's choosing.
class LevelSky : public ::testing::Test {
protected:
    static std::filesystem::path assets() { return std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets"; }

    void SetUp() override {
        data_ = busway::load_scene_data(assets() / "scenes" / "GamePlay_ZR.json");
        busway::register_game_scenes(engine_.scenes(), assets());
    }

    /// The number of the first level played under `time`, in rain or dry.
    int first_level(TimeOfDay time, bool rain) const {
        for (std::size_t i = 0; i < data_.levels.size(); ++i) {
            if (data_.levels[i].sky.time == time && data_.levels[i].sky.rain == rain) return static_cast<int>(i) + 1;
        }
        ADD_FAILURE() << "no level at that time of day";
        return 1;
    }

    void open(int level) {
        engine_.store().set_int("Current_Mode", 1);
        engine_.store().set_int("Level_Num", level);
        ASSERT_TRUE(engine_.load_scene("GamePlay_ZR"));
        engine_.frame(1.0 / 60);
        engine_.frame(1.0 / 60);
    }

    /// The materials of every part the renderer would draw of the whole scene.
    std::set<Material> drawn_materials() {
        const Frustum everything(glm::ortho(-5000.0f, 5000.0f, -5000.0f, 5000.0f, -5000.0f, 5000.0f));
        DrawList list;
        SceneCollector collector;
        collector.collect(engine_, {{&everything, &list}});
        std::set<Material> materials;
        for (int mesh = 0; mesh < static_cast<int>(MeshId::count); ++mesh) {
            for (const auto* parts : {&list.opaque(MeshId(mesh)), &list.blended(MeshId(mesh))}) {
                for (const Instance& part : *parts) materials.insert(static_cast<Material>(static_cast<int>(part.params.x)));
            }
        }
        return materials;
    }

    /// The sources playing in the scene whose object's name starts with `name`.
    int playing(const std::string& name) const {
        int found = 0;
        for (const auto& root : engine_.roots()) {
            for (const SoundSource* source : root->get_all_in_children<SoundSource>()) {
                found += source->object().name().starts_with(name) && source->playing() ? 1 : 0;
            }
        }
        return found;
    }

    busway::SceneData data_;
    Engine engine_;
};

TEST_F(LevelSky, ALevelAtNightHasTheLampsAndHeadlightsOnAndANoonOneHasThemOff) {
    struct Case {
        TimeOfDay time;
        bool rain;
    };
    for (const Case c : {Case{TimeOfDay::noon, false}, Case{TimeOfDay::morning, false}, Case{TimeOfDay::dusk, false},
                         Case{TimeOfDay::night, false}, Case{TimeOfDay::night, true}}) {
        const int level = first_level(c.time, c.rain);
        SCOPED_TRACE("level " + std::to_string(level));
        open(level);
        const SkyState* sky = active_sky(engine_);
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->time, c.time);
        EXPECT_EQ(sky->rain, c.rain);
        const bool dark = c.time == TimeOfDay::dusk || c.time == TimeOfDay::night;
        EXPECT_EQ(sky->lights_on, dark);
        EXPECT_EQ(SkyLighting::of(engine_).lights_on, dark);
        const std::set<Material> drawn = drawn_materials();
        // The buses' and cars' beams on the road, and the street lamps' pools.
        EXPECT_EQ(drawn.contains(Material::light_beam), dark);
        EXPECT_EQ(drawn.contains(Material::light_pool), dark);
        // Only a rainy level is heard raining, wipers and all.
        EXPECT_EQ(playing("RainSound"), c.rain ? 1 : 0);
        EXPECT_EQ(playing("WipersSound"), c.rain ? 1 : 0);
    }
}

}  // namespace
}  // namespace bw
