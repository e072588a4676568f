/*
 * Tests how the engine loads and replaces scenes, and that a whole run repeats from its seed.
 * SceneFixture registers two scenes, each with one recorded root object, and gathers scene events
 * from the trace. A load is only requested by load_scene and completes in a later frame, so the
 * tests step a frame before looking at the new scene.
 */
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bw::test {
namespace {

struct SceneFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, which reports on_destroy into it
    Engine engine;
    std::vector<std::string> scene_events;

    void SetUp() override {
        engine.trace().set_listener([this](const Trace::Fields& line) {
            if (line["ev"] == "scene") {
                // Gives lines such as "Menu loaded @1", where the number is the frame of the
                // event.
                scene_events.push_back(line["name"].get<std::string>() + " " + line["state"].get<std::string>() +
                                       " @" + std::to_string(line["frame"].get<int>()));
            }
        });
        engine.scenes().add({"Menu", 0, [this](Engine& e) { build("menu_root", e); }, {}});
        engine.scenes().add({"Town", 1, [this](Engine& e) { build("town_root", e); }, {}});
    }
    void build(const std::string& root, Engine& e) {
        e.create(root).add_with<Recorder>([this](Recorder& r) { r.log = &log; });
    }
};

TEST_F(SceneFixture, LoadsCompleteOnALaterFrameAndReplaceTheScene) {
    ASSERT_TRUE(engine.load_scene("Menu"));
    EXPECT_EQ(engine.active_scene(), nullptr);
    engine.frame(0.01);
    ASSERT_NE(engine.active_scene(), nullptr);
    EXPECT_EQ(engine.active_scene()->name, "Menu");
    ASSERT_NE(engine.find("menu_root"), nullptr);

    ASSERT_TRUE(engine.load_scene(1));
    engine.frame(0.01);
    EXPECT_EQ(engine.find("menu_root"), nullptr);
    EXPECT_NE(engine.find("town_root"), nullptr);
    // Each load is requested in one frame and finishes in the next, so Town is requested in the
    // frame in which Menu finished.
    EXPECT_EQ(scene_events, (std::vector<std::string>{"Menu loading @0", "Menu loaded @1", "Town loading @1",
                                                      "Town loaded @2"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu_root:on_destroy"), 1);
}

TEST_F(SceneFixture, SurvivorsStayAndStaticsOfTheOldSceneAreCleared) {
    engine.load_scene("Menu");
    engine.frame(0.01);
    Object& keeper = engine.create("keeper");
    keeper.keep_across_scenes();
    // A static handle outlives the scene, so the load has to empty it or it would still refer to
    // an object of the old scene.
    Recorder::instance = engine.find("menu_root")->get<Recorder>();

    engine.load_scene("Town");
    engine.frame(0.01);
    EXPECT_TRUE(Recorder::instance.empty());
    EXPECT_EQ(engine.find("keeper"), &keeper);
}

TEST_F(SceneFixture, UnknownScenesAreRefusedWithTheirName) {
    std::string error;
    engine.trace().set_listener([&](const Trace::Fields& line) {
        if (line["ev"] == "log") error = line["text"];
    });
    EXPECT_FALSE(engine.load_scene("Moon"));
    EXPECT_FALSE(engine.load_scene(7));
    EXPECT_FALSE(engine.loading());
    // The listener keeps just the latest log line, so Moon is requested again to make its message
    // the last one.
    engine.load_scene("Moon");
    EXPECT_EQ(error, "error: no scene named \"Moon\" (scenes: Menu, Town)");
}

/// Draws, waits and toggles an object: enough for two runs to differ if anything is not repeatable.
class Lottery : public Script<Lottery> {
public:
    static constexpr const char* script_name = "Lottery";
    // The field name given here reappears in the trace as "Lottery.lamp", which the determinism
    // test searches for.
    static void describe(ScriptBuilder<Lottery>& s) { s.field("lamp", &Lottery::lamp).routine("draw", &Lottery::draw); }
    ObjectRef lamp;
    void start() override { start_routine("draw"); }
    Routine draw() {
        for (int i = 0; i < 20; ++i) {
            const int n = engine().random().random_int(4999, 25001);
            engine().log("drew " + std::to_string(n));
            lamp->set_active(n % 2 == 0);
            // The wait is random as well, so the seed also decides when later draws happen. Twenty
            // rounds take between 2 and 10 s, so an 8 s run may end before the last.
            co_await wait_for(engine().random().random_float(0.1f, 0.5f));
        }
    }
};

std::string traced_run(std::uint64_t seed) {
    // Declared before the engine so that the stream is still there while the engine, destroyed
    // first, shuts down.
    std::ostringstream out;
    Engine engine(EngineOptions{seed});
    engine.trace().open(out);
    engine.scenes().add({"Draw", 0,
                         [](Engine& e) {
                             Object& lamp = e.create("lamp");
                             e.create("lottery").add_with<Lottery>([&](Lottery& l) { l.lamp = lamp; });
                         },
                         {}});
    engine.load_scene("Draw");
    run_for(engine, 8.0);
    engine.trace().flush();
    return out.str();
}

TEST(Determinism, TheSameSeedGivesTheSameTraceLineForLine) {
    const std::string first = traced_run(7);
    EXPECT_EQ(first, traced_run(7));
    // Another seed must change the trace, or equal traces would say nothing about the random
    // draws.
    EXPECT_NE(first, traced_run(8));
    EXPECT_NE(first.find("\"fields\":[\"Lottery.lamp\"]"), std::string::npos) << first.substr(0, 400);
}

}  // namespace
}  // namespace bw::test
