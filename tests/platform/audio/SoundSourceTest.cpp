/*
 * Follows a SoundSource through playing() and through the sound lines it writes to the trace. A
 * source plays while it is enabled and its object is active in the hierarchy, so the tests switch
 * either side and compare the recorded lines. One-shots take a second path: they need a playing
 * source, are traced at once and wait in a queue until take_one_shots() hands them over and
 * empties it.
 */
#include "platform/audio/SoundSource.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace bw {
namespace {

// Trace `sound` lines as "path on|off" or "path clip".
class SoundSourceTest : public ::testing::Test {
protected:
    SoundSourceTest() {
        engine.trace().set_listener([this](const Trace::Fields& line) {
            if (line["ev"] != "sound") return;
            const std::string what =
                line.contains("on") ? (line["on"].get<bool>() ? "on" : "off") : line["clip"].get<std::string>();
            sounds.push_back(line["path"].get<std::string>() + " " + what);
        });
    }

    Engine engine;
    Object& bus = engine.create("Bus");
    // The setup function disables the source before it takes effect on its active object. Added
    // plainly it would start playing at once, and the tests need it silent to begin with.
    SoundSource& horn = engine.create("horn", &bus).add_with<SoundSource>([](SoundSource& s) {
        s.set_enabled(false);
        s.set_clip("horn");
        s.set_loop(true);
    });
    std::vector<std::string> sounds;
};

TEST_F(SoundSourceTest, EnablingAndDisablingStartsAndStopsIt) {
    horn.set_enabled(true);
    EXPECT_TRUE(horn.playing());
    // Enabling a source that already plays changes nothing, so the expected list has a single "on"
    // line.
    horn.set_enabled(true);
    horn.set_enabled(false);
    EXPECT_FALSE(horn.playing());

    EXPECT_EQ(sounds, (std::vector<std::string>{"Bus/horn on", "Bus/horn off"}));
}

TEST_F(SoundSourceTest, DeactivatingAnAncestorStopsItAndReactivatingResumesIt) {
    horn.set_enabled(true);
    // The source itself stays enabled, which is why switching the parent back on is enough to
    // resume it.
    bus.set_active(false);
    EXPECT_FALSE(horn.playing());
    bus.set_active(true);

    EXPECT_EQ(sounds, (std::vector<std::string>{"Bus/horn on", "Bus/horn off", "Bus/horn on"}));
}

TEST_F(SoundSourceTest, ChangesThatDoNotChangePlayingAreNotTraced) {
    bus.set_active(false);
    horn.set_enabled(true);  // enabled, but its object is inactive
    horn.set_enabled(false);
    bus.set_active(true);  // active, but disabled
    EXPECT_TRUE(sounds.empty());

    horn.set_enabled(true);
    EXPECT_EQ(sounds, std::vector<std::string>{"Bus/horn on"});
}

TEST_F(SoundSourceTest, SourceAddedEnabledToAnActiveObjectPlaysAtOnce) {
    const SoundSource& music = engine.create("music").add<SoundSource>();

    EXPECT_TRUE(music.playing());
    EXPECT_EQ(sounds, std::vector<std::string>{"music on"});
}

TEST_F(SoundSourceTest, SourcesThatStartPlayingWhileASceneIsBuiltAreNotTraced) {
    engine.scenes().add({"Level", 0, [](Engine& e) { e.create("music").add<SoundSource>(); }, {}});
    engine.load_scene("Level");
    engine.frame(1.0 / 60);

    // The source does play. What is missing is the "on" line that the same source, added outside a
    // scene build, writes in the test above.
    EXPECT_TRUE(engine.find("music")->get<SoundSource>()->playing());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(SoundSourceTest, OneShotsPlayOnlyOnAPlayingSourceAndQueueForTheOutput) {
    // A refused one-shot leaves no trace line and nothing in the queue, so both lists below begin
    // with later events.
    EXPECT_FALSE(horn.play_one_shot("click"));
    horn.set_enabled(true);
    EXPECT_TRUE(horn.play_one_shot("click"));
    EXPECT_TRUE(horn.play_one_shot("coin", 0.25f));
    // Volumes are brought into 0 to 1 before they are queued: 3.0 becomes 1.0 and NaN becomes 0.0.
    // NaN needs its own care, since comparisons against the limits are false for it and an
    // ordinary clamp would let it through.
    EXPECT_TRUE(horn.play_one_shot("crash", 3.0f));
    EXPECT_TRUE(horn.play_one_shot("crash", std::nanf("")));

    EXPECT_EQ(sounds, (std::vector<std::string>{"Bus/horn on", "Bus/horn click", "Bus/horn coin", "Bus/horn crash",
                                                "Bus/horn crash"}));
    using Shot = SoundSource::OneShot;
    EXPECT_EQ(horn.take_one_shots(),
              (std::deque<Shot>{{"click", 1.0f}, {"coin", 0.25f}, {"crash", 1.0f}, {"crash", 0.0f}}));
    EXPECT_TRUE(horn.take_one_shots().empty());
}

TEST_F(SoundSourceTest, OneShotsNobodyTakesAreCapped) {
    horn.set_enabled(true);
    // The clips are named by number and five more are played than the queue holds. The oldest give
    // way, "0" to "4", so the front is "5".
    for (std::size_t i = 0; i < SoundSource::max_pending_one_shots + 5; ++i) horn.play_one_shot(std::to_string(i));

    const std::deque<SoundSource::OneShot> pending = horn.take_one_shots();
    ASSERT_EQ(pending.size(), SoundSource::max_pending_one_shots);
    EXPECT_EQ(pending.front().clip, "5");
}

TEST_F(SoundSourceTest, VolumeStaysWithinZeroAndOne) {
    horn.set_volume(1.5f);
    EXPECT_EQ(horn.volume(), 1.0f);
    horn.set_volume(-0.1f);
    EXPECT_EQ(horn.volume(), 0.0f);
    horn.set_volume(0.4f);
    EXPECT_EQ(horn.volume(), 0.4f);
}

}  // namespace
}  // namespace bw
