#include "support/Recorder.h"

#include <gtest/gtest.h>

namespace bw::test {
namespace {

/// A countdown in the shape the game uses: show a step, wait, show the next.
class Countdown : public Script<Countdown> {
public:
    static constexpr const char* script_name = "Countdown";
    static void describe(ScriptBuilder<Countdown>& s) {
        s.routine("count", &Countdown::count).routine("stopper", &Countdown::stopper).method("Mark", &Countdown::Mark);
    }
    std::vector<std::pair<int, double>> steps;  ///< step and the game time it was reached
    int marks = 0;

    Routine count() {
        for (int step = 0; step < 4; ++step) {
            steps.emplace_back(step, engine().clock().time);
            co_await wait_for(1.5);
        }
        steps.emplace_back(4, engine().clock().time);
    }
    Routine stopper() {
        co_await wait_for(1.0);
        stop_routine("count");
    }
    void Mark() { ++marks; }
};

TEST(Routines, RunToTheirFirstWaitAtOnceThenInGameTime) {
    Engine engine;
    Countdown& c = engine.create("c").add<Countdown>();
    c.start_routine("count");
    ASSERT_EQ(c.steps.size(), 1u) << "the first step runs inside start_routine";

    run_for(engine, 6.1);
    ASSERT_EQ(c.steps.size(), 5u);
    for (int step = 1; step <= 4; ++step) {
        EXPECT_NEAR(c.steps[step].second, 1.5 * step, 1e-6) << "step " << step;
    }
    EXPECT_EQ(engine.scheduler().running(c, "count"), 0u);
}

TEST(Routines, SeveralCopiesRunAndStopByName) {
    Engine engine;
    Recorder& r = engine.create("r").add<Recorder>();
    r.start_routine("tick");
    run_for(engine, 0.5);
    r.start_routine("tick");
    EXPECT_EQ(engine.scheduler().running(r, "tick"), 2u);
    run_for(engine, 0.9);  // t = 1.4: the first copy ticked at 0 and 1, the second at 0.5
    EXPECT_EQ(r.ticks, 3);
    r.stop_routine("tick");
    run_for(engine, 3.0);
    EXPECT_EQ(r.ticks, 3);
}

TEST(Routines, ARoutineCanStopAnotherAndAnUnknownNameIsLogged) {
    Engine engine;
    std::vector<std::string> logs;
    engine.trace().set_listener([&](const Trace::Fields& line) {
        if (line["ev"] == "log") logs.push_back(line["text"]);
    });
    Countdown& c = engine.create("c").add<Countdown>();
    c.start_routine("count");
    c.start_routine("stopper");
    run_for(engine, 5.0);
    EXPECT_EQ(c.steps.size(), 1u);
    c.start_routine("no_such_routine");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "error: Countdown has no routine \"no_such_routine\"");
}

TEST(Routines, DeactivatingTheObjectStopsThemForGood) {
    Engine engine;
    Object& holder = engine.create("holder");
    Recorder& r = holder.add<Recorder>();
    r.start_routine("tick");
    holder.set_active(false);
    holder.set_active(true);
    run_for(engine, 3.0);
    EXPECT_EQ(r.ticks, 1);
    holder.set_active(false);
    r.start_routine("tick");
    EXPECT_EQ(r.ticks, 1) << "an inactive object starts no routine";
}

TEST(Routines, WaitsStretchUnderThePausedTimeScaleAndResume) {
    Engine engine;
    Countdown& c = engine.create("c").add<Countdown>();
    c.start_routine("count");
    run_for(engine, 1.0);
    engine.set_time_scale(Clock::paused_time_scale);
    run_for(engine, 600.0);  // ten real minutes are 0.06 s of game time
    EXPECT_EQ(c.steps.size(), 1u);
    engine.set_time_scale(1.0);
    run_for(engine, 0.5);
    EXPECT_EQ(c.steps.size(), 2u);
    EXPECT_NEAR(engine.clock().time, 1.56, 0.01);
}

TEST(DelayedCalls, FireInGameTimeEvenWhileTheObjectIsInactive) {
    Engine engine;
    Object& holder = engine.create("holder");
    Countdown& c = holder.add<Countdown>();
    c.invoke("Mark", 1.5);
    c.invoke("Mark", 5.0);
    holder.set_active(false);
    run_for(engine, 1.4);
    EXPECT_EQ(c.marks, 0);
    run_for(engine, 0.2);
    EXPECT_EQ(c.marks, 1);
    EXPECT_EQ(engine.scheduler().pending_invokes(c, "Mark"), 1u);
    engine.destroy(holder);
    run_for(engine, 5.0);  // the second call dies with its object
    EXPECT_EQ(engine.roots().size(), 0u);
}

TEST(Random, TheSameSeedDrawsTheSameAndBoundsHold) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 1000; ++i) {
        const int draw = a.random_int(4999, 25001);
        EXPECT_EQ(draw, b.random_int(4999, 25001));
        EXPECT_GE(draw, 4999);
        EXPECT_LT(draw, 25001);
        const float f = a.random_float(-1.0f, 1.0f);
        EXPECT_EQ(f, b.random_float(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.random_int(3, 3), 3) << "an empty range gives its low end";
}

}  // namespace
}  // namespace bw::test
