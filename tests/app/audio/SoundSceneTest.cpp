#include "app/audio/SoundScene.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

SoundSource& source(Engine& engine, const std::string& name, const std::string& clip, float volume) {
    SoundSource& s = engine.create(name).add<SoundSource>();
    s.set_clip(clip);
    s.set_volume(volume);
    s.set_loop(true);
    return s;
}

TEST(SoundScene, HearsPlayingSourcesAtTheirVolumeTimesTheListeners) {
    Engine engine;
    source(engine, "Horn", "horn_1", 0.5f);
    source(engine, "Off", "horn_2", 1.0f).set_enabled(false);
    source(engine, "Hidden", "door", 1.0f).object().set_active(false);
    engine.listener().volume = 0.5f;
    SoundScene scene;
    const SoundScene::Frame frame = scene.read(engine);
    ASSERT_EQ(frame.playing.size(), 1u);
    EXPECT_FLOAT_EQ(frame.playing[0].volume, 0.25f);
    EXPECT_TRUE(frame.playing[0].loop);
    EXPECT_FALSE(frame.paused);
    engine.listener().paused = true;
    EXPECT_TRUE(scene.read(engine).paused);
}

TEST(SoundScene, TakesOneShotsOnce) {
    Engine engine;
    SoundSource& s = source(engine, "Gm", "", 1.0f);
    ASSERT_TRUE(s.play_one_shot("coin_count"));
    SoundScene scene;
    const SoundScene::Frame first = scene.read(engine);
    EXPECT_TRUE(first.playing.empty());  // a source with no clip of its own only carries one-shots
    ASSERT_EQ(first.one_shots.size(), 1u);
    EXPECT_FALSE(first.one_shots[0].loop);
    EXPECT_TRUE(scene.read(engine).one_shots.empty());
}

TEST(SoundScene, TheEngineHumIdlesWithoutAPlayersBus) { EXPECT_FLOAT_EQ(SoundScene::engine_pitch(Engine{}), 1.0f); }

}  // namespace
}  // namespace bw
