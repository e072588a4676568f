/*
 * Checks how SoundScene::read turns an engine's sound sources and listener into one frame of
 * requests: voices that are playing, one-shots to start, and whether all is paused. Reading also
 * takes the waiting one-shots and interface clips out of the engine, so the order and number of
 * reads matter in these tests. The last test adds vehicles, whose engine speed and load shape the
 * sources that follow an engine.
 */
#include "app/audio/SoundScene.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bw {
namespace {

// The engine owns the new object and its source; the reference is for further set-up. With an
// empty clip the source serves only to send one-shots.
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
    // A source can be silent in two ways: its component is disabled, as here, or its whole object
    // is inactive, as on the next line. Neither may reach the frame.
    source(engine, "Off", "horn_2", 1.0f).set_enabled(false);
    source(engine, "Hidden", "bus_door", 1.0f).object().set_active(false);
    engine.listener().volume = 0.5f;
    SoundScene scene;
    const SoundScene::Frame frame = scene.read(engine);
    ASSERT_EQ(frame.playing.size(), 1u);
    // 0.5 of the source times 0.5 of the listener.
    EXPECT_FLOAT_EQ(frame.playing[0].volume, 0.25f);
    EXPECT_TRUE(frame.playing[0].loop);
    EXPECT_FALSE(frame.paused);
    engine.listener().paused = true;
    EXPECT_TRUE(scene.read(engine).paused);
}

TEST(SoundScene, TakesOneShotsOnce) {
    Engine engine;
    SoundSource& s = source(engine, "Gm", "", 0.5f);
    // Played without a share of its own, a one-shot counts as 1.
    ASSERT_TRUE(s.play_one_shot("coin_count"));
    ASSERT_TRUE(s.play_one_shot("crash", 0.5f));
    engine.listener().volume = 0.8f;
    SoundScene scene;
    const SoundScene::Frame first = scene.read(engine);
    EXPECT_TRUE(first.playing.empty());  // a source with no clip of its own only carries one-shots
    ASSERT_EQ(first.one_shots.size(), 2u);
    EXPECT_FALSE(first.one_shots[0].loop);
    // Its own share, the source's volume and the listener's.
    EXPECT_FLOAT_EQ(first.one_shots[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(first.one_shots[1].volume, 0.2f);
    // The first read emptied the queue; a one-shot found again would sound twice.
    EXPECT_TRUE(scene.read(engine).one_shots.empty());
}

TEST(SoundScene, InterfaceClipsComeOnceAtTheListenersVolumeAndPlayThroughAPause) {
    Engine engine;
    engine.listener().volume = 0.6f;
    engine.listener().paused = true;
    engine.listener().play_interface("button_click");
    SoundScene scene;
    const SoundScene::Frame frame = scene.read(engine);
    ASSERT_EQ(frame.one_shots.size(), 1u);
    // No source is involved, so the listener's 0.6 is the only factor.
    EXPECT_FLOAT_EQ(frame.one_shots[0].volume, 0.6f);
    EXPECT_TRUE(frame.one_shots[0].through_pause);
    // The clip is taken although the listener is paused; left in the list it would start again
    // with each read.
    EXPECT_TRUE(engine.listener().interface_clips.empty());
    EXPECT_TRUE(scene.read(engine).one_shots.empty());
}

TEST(SoundScene, AClipTheSynthesiserLacksIsAnErrorOncePerNameAndStaysSilent) {
    Engine engine;
    std::vector<std::string> logged;
    // Keeps the text of log lines and passes over other events. It has to be set before the first
    // read, since that is when the errors are written.
    engine.trace().set_listener([&logged](const Trace::Fields& line) {
        if (line["ev"] == "log") logged.push_back(line["text"].get<std::string>());
    });
    source(engine, "Music", "no_such_music", 1.0f);
    source(engine, "AlsoMusic", "no_such_music", 1.0f);
    SoundSource& shots = source(engine, "Shots", "", 1.0f);
    ASSERT_TRUE(shots.play_one_shot("no_such_shot"));
    ASSERT_TRUE(shots.play_one_shot("button_click"));
    SoundScene scene;
    const SoundScene::Frame frame = scene.read(engine);
    EXPECT_TRUE(frame.playing.empty());
    // The unknown shot is dropped without taking the good one queued behind it along.
    EXPECT_EQ(frame.one_shots.size(), 1u);
    scene.read(engine);
    // Two sources share one wrong name and the scene is read twice, yet each wrong name is logged
    // once, under the object that was met first.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "error: no sound clip is called \"no_such_music\" (a sound source on Music)");
    EXPECT_NE(logged[1].find("\"no_such_shot\""), std::string::npos) << logged[1];
}

TEST(SoundScene, TheEngineHumIdlesWithoutAPlayersBus) { EXPECT_FLOAT_EQ(SoundScene::engine_pitch(Engine{}), 1.0f); }

using HeardVehicle = test::VehicleScene;

TEST_F(HeardVehicle, EngineSoundsFollowTheVehicleThatReportsToThePlayersHud) {
    VehicleController& racer = bus({0.0f, ride_height, 0.0f}, "Racer");
    racer.object().set_tag("Player");  // a tag alone makes no vehicle the one heard
    // Full throttle of its own, so the racer's engine runs well apart from that of the idler,
    // which takes the 0.3 passed to drive.
    racer.set_ai_input(DriveInput{1.0f, 0.0f, 0.0f, false});
    VehicleController& idler = bus({20.0f, ride_height, 0.0f}, "Idler");
    Heard reports;
    // Having reports set is what makes this vehicle the one heard.
    idler.set_reports(record(reports));
    SoundSource& hum = source(engine, "Hum", "horn_1", 0.5f);
    hum.set_follows_engine(true);
    source(engine, "NamedLikeAnEngine", "engine_rev", 0.1f);
    drive({0.3f, 0.0f, 0.0f, false}, 4.0);
    // Were the two engines equally fast, the pitch checks below could not tell which vehicle is
    // followed.
    ASSERT_GT(racer.rpm(), idler.rpm() + 500.0f);
    // 800 rpm plays the clip at its own pitch and 1600 at twice that; below 560 it stays at 0.7
    // and above 2560 at 3.2.
    const auto pitch_at = [](const VehicleController& v) { return std::clamp(v.rpm() / 800.0f, 0.7f, 3.2f); };

    SoundScene scene;
    // The hum is the louder voice: at least its idling share of 0.5, above the other's 0.1.
    const auto voice_of = [&](bool follows) {
        const SoundScene::Frame frame = scene.read(engine);
        const auto voice = std::find_if(frame.playing.begin(), frame.playing.end(),
                                        [follows](const VoiceRequest& v) { return (v.volume > 0.15f) == follows; });
        return voice != frame.playing.end() ? *voice : VoiceRequest{0, nullptr, -1.0f, -1.0f};
    };
    EXPECT_FLOAT_EQ(voice_of(true).pitch, pitch_at(idler));
    EXPECT_FLOAT_EQ(SoundScene::engine_pitch(engine), pitch_at(idler));
    // The idler's driver holds a third of the throttle; at none it would still be heard at 0.45.
    EXPECT_NEAR(idler.engine_load(), 0.3f, 1e-6f);
    // 0.5 * (0.45 + 0.165) comes to 0.3075.
    EXPECT_FLOAT_EQ(voice_of(true).volume, 0.5f * (0.45f + 0.55f * 0.3f));
    EXPECT_FLOAT_EQ(voice_of(false).pitch, 1.0f) << "a clip's name does not make it an engine's sound";
    EXPECT_FLOAT_EQ(voice_of(false).volume, 0.1f);
    // Moving the reports from one vehicle to the other moves the hum with them at the next read,
    // with no frame run in between.
    idler.set_reports({});
    racer.set_reports(record(reports));
    EXPECT_FLOAT_EQ(voice_of(true).pitch, pitch_at(racer));
    EXPECT_FLOAT_EQ(voice_of(true).volume, 0.5f * (0.45f + 0.55f * racer.engine_load()));
    EXPECT_GT(racer.engine_load(), 0.9f);
    racer.set_reports({});
    EXPECT_FLOAT_EQ(voice_of(true).pitch, 1.0f) << "no vehicle reports, so none is heard";
    // With no engine to follow, the load has no say and the source plays at its plain volume.
    EXPECT_FLOAT_EQ(voice_of(true).volume, 0.5f);
}

}  // namespace
}  // namespace bw
