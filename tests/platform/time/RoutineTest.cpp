/*
 * Checks how script routines, the sub-routines they await, delayed calls and the seeded random
 * generator behave when an `Engine` is stepped by `run_for`. A script registers its member
 * functions by name in `describe`, the tests start and stop them by that name, and the bodies
 * write down each step with the game time or frame it was reached in. `Countdown` covers single
 * routines. `Departure` covers nested ones and pairs with `Lifetime`, whose destructor counts
 * coroutine frames, so a test can tell a routine that was destroyed from one that merely never
 * resumed.
 */
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bw::test {
namespace {

/// A countdown in the shape the game uses: show a step, wait, show the next.
class Countdown : public Script<Countdown> {
public:
    static constexpr const char* script_name = "Countdown";
    static void describe(ScriptBuilder<Countdown>& s) {
        // The strings are the keys that `start_routine`, `stop_routine` and `invoke` look up, so
        // renaming one here means renaming it in `stopper` and in the tests too.
        s.routine("count", &Countdown::count).routine("stopper", &Countdown::stopper).method("Mark", &Countdown::Mark);
    }
    std::vector<std::pair<int, double>> steps;  ///< step and the game time it was reached
    int marks = 0;

    // Reaches steps 0 to 4 at 0, 1.5, 3, 4.5 and 6 s after the start. The last step stands outside
    // the loop because no wait follows it, so the routine ends at 6 s.
    Routine count() {
        for (int step = 0; step < 4; ++step) {
            steps.emplace_back(step, engine().clock().time);
            co_await wait_for(1.5);
        }
        steps.emplace_back(4, engine().clock().time);
    }
    // Its wait must stay shorter than the 1.5 s in `count`, so that the stop lands before step 1
    // is written.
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

    // Slightly more than the 4 * 1.5 = 6 s the countdown needs, which leaves room for frame
    // rounding.
    run_for(engine, 6.1);
    ASSERT_EQ(c.steps.size(), 5u);
    for (int step = 1; step <= 4; ++step) {
        EXPECT_NEAR(c.steps[step].second, 1.5 * step, 1e-6) << "step " << step;
    }
    // A routine that ran off its end is no longer counted as running, though nobody stopped it.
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
    // One call by name ends both copies. A survivor would tick again within the next 3 s and raise
    // the count above 3.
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
    // `stopper` acts at 1.0 s while `count` is still in its first wait, so step 0 stays the sole
    // entry.
    EXPECT_EQ(c.steps.size(), 1u);
    // An unknown name must not throw. It leaves one log line that names the script by its
    // `script_name`.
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
    // Reactivation does not bring the routine back: the single tick is the one made inside
    // `start_routine`.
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
    // Uses up 1.0 s of the 1.5 s wait. The paused stretch adds 0.06 s, so 0.44 s remain and the
    // last 0.5 s finish it, at 1.0 + 0.06 + 0.5 = 1.56 s of game time.
    run_for(engine, 1.0);
    engine.set_time_scale(Clock::paused_time_scale);
    run_for(engine, 600.0);  // ten real minutes are 0.06 s of game time
    EXPECT_EQ(c.steps.size(), 1u);
    engine.set_time_scale(1.0);
    run_for(engine, 0.5);
    EXPECT_EQ(c.steps.size(), 2u);
    EXPECT_NEAR(engine.clock().time, 1.56, 0.01);
}

/// Counts the routine frames that were destroyed, ended or not; it copies the counter's address, so it
/// stays safe when the behaviour goes first.
struct Lifetime {
    int* destroyed;
    ~Lifetime() { ++*destroyed; }
};

/// A departure built of sub-routines, the shape the bus uses: close the door, then drive off. Each step
/// is written down with the frame it was reached in.
class Departure : public Script<Departure> {
public:
    static constexpr const char* script_name = "Departure";
    static void describe(ScriptBuilder<Departure>& s) {
        s.routine("depart", &Departure::depart).routine("instant", &Departure::instant).routine("dive", &Departure::dive);
    }
    /// What the door-close sub-routine does right after it begins.
    enum class InsideChild { nothing, stop_parent, deactivate_object, destroy_object };

    std::vector<std::string>* steps = nullptr;  ///< kept by the test, so it outlives a destroyed object
    int* destroyed = nullptr;                   ///< frames destroyed, counted by `Lifetime`
    InsideChild inside_child = InsideChild::nothing;
    int depth = 0;  ///< levels below the top of `dive`

    // The `Lifetime` local lives in the coroutine frame, so its destructor runs when the body ends
    // and also when a suspended frame is destroyed. A complete run of `depart` and `close_door`
    // therefore adds 2 to the counter.
    Routine depart() {
        const Lifetime lifetime{destroyed};
        mark("depart");
        co_await wait_for(0.25);
        co_await close_door();
        mark("drive off");
        co_await wait_for(1.0);
        mark("gone");
    }
    Routine close_door() {
        const Lifetime lifetime{destroyed};
        mark("close begins");
        // These branches do not return. The parent is suspended on this child at that point, and
        // the child goes on to the wait below, after which neither of them may resume.
        if (inside_child == InsideChild::stop_parent) stop_routine("depart");
        if (inside_child == InsideChild::deactivate_object) object().set_active(false);
        if (inside_child == InsideChild::destroy_object) engine().destroy(object());
        co_await wait_for(0.5);
        mark("door shut");
        // Puts the end one frame after the door shuts, so a parent that resumed a frame late would
        // show up in the recorded frame numbers.
        co_await next_frame();
        mark("close ends");
    }

    // Awaits a child that never suspends both before and after a real frame wait, so the
    // `next_frame` in the middle is the one place where the frame number moves.
    Routine instant() {
        mark("begins");
        co_await no_wait();
        co_await next_frame();
        co_await no_wait();
        mark("ends");
    }
    Routine no_wait() {
        mark("inside");
        // Makes the function a coroutine, since its body has no `co_await` that would do so.
        co_return;
    }

    // Holds no `Lifetime` of its own, so the counter covers the `descend` levels alone: depth + 1
    // of them.
    Routine dive() { co_await descend(depth); }
    // Goes down one level every 0.1 s, which is 6 frames, until level 0. No wait follows the
    // recursive await, so the "up" marks are all due in the frame in which level 0 finishes its
    // wait.
    Routine descend(int level) {
        const Lifetime lifetime{destroyed};
        mark("down " + std::to_string(level));
        co_await wait_for(0.1);
        if (level > 0) co_await descend(level - 1);
        mark("up " + std::to_string(level));
    }

private:
    // Writes the frame number instead of the time, so entries compare exactly as text, such as
    // "close begins @25".
    void mark(const std::string& step) { steps->push_back(step + " @" + std::to_string(engine().clock().frame)); }
};

// Members are initialised in declaration order and lean on that: `holder` needs `parent`, and
// `add_departure` needs `holder` and hands out the addresses of `steps` and `destroyed`.
struct DepartureScene {
    Engine engine;
    std::vector<std::string> steps;
    int destroyed = 0;
    Object& parent = engine.create("parent");
    Object& holder = engine.create("holder", &parent);
    Departure& departure = add_departure();

    Departure& add_departure() {
        Departure& d = holder.add<Departure>();
        d.steps = &steps;
        d.destroyed = &destroyed;
        return d;
    }
};

TEST(SubRoutines, RunToTheirEndAndTheAwaitingRoutineGoesOnInTheSameFrame) {
    DepartureScene scene;
    // Starts the routine at frame 10 instead of 0, so the expected frames are 10 + 15 = 25, 25 +
    // 30 = 55, 56 for the extra frame, and 56 + 60 = 116.
    run_for(scene.engine, 10.0 / 60.0);
    scene.departure.start_routine("depart");
    run_for(scene.engine, 2.0);
    // 0.25 s is 15 frames, 0.5 s is 30 and 1 s is 60: the sub-routine adds no frame of its own.
    const std::vector<std::string> expected{"depart @10", "close begins @25", "door shut @55", "close ends @56",
                                            "drive off @56", "gone @116"};
    EXPECT_EQ(scene.steps, expected);
    EXPECT_EQ(scene.destroyed, 2) << "the sub-routine's frame goes when it ends, the routine's when it ends";
    EXPECT_EQ(scene.engine.scheduler().running(scene.departure, "depart"), 0u);
}

TEST(SubRoutines, OneThatNeverWaitsCostsNoFrame) {
    DepartureScene scene;
    run_for(scene.engine, 3.0 / 60.0);
    scene.departure.start_routine("instant");
    const std::vector<std::string> at_start{"begins @3", "inside @3"};
    EXPECT_EQ(scene.steps, at_start) << "inside start_routine, up to the routine's own first wait";
    run_for(scene.engine, 1.0 / 60.0);
    const std::vector<std::string> expected{"begins @3", "inside @3", "inside @4", "ends @4"};
    EXPECT_EQ(scene.steps, expected);
    EXPECT_EQ(scene.engine.scheduler().running(scene.departure, "instant"), 0u);
}

TEST(SubRoutines, NestToAnyDepthAndUnwindInOneFrame) {
    DepartureScene scene;
    constexpr int depth = 40;
    scene.departure.depth = depth;
    scene.departure.start_routine("dive");
    // Runs 6 * 42 = 252 frames, one level's worth beyond frame 246, where the unwinding takes
    // place.
    run_for(scene.engine, 6.0 * (depth + 2) / 60.0);
    std::vector<std::string> expected;
    for (int level = depth; level >= 0; --level) {
        // Level 40 begins at frame 0, level 39 at 6 and level 0 at 240. Its own wait ends at 246,
        // the frame shared by every "up" entry below.
        expected.push_back("down " + std::to_string(level) + " @" + std::to_string(6 * (depth - level)));
    }
    for (int level = 0; level <= depth; ++level) {
        expected.push_back("up " + std::to_string(level) + " @" + std::to_string(6 * (depth + 1)));
    }
    EXPECT_EQ(scene.steps, expected);
    EXPECT_EQ(scene.destroyed, depth + 1);
}

TEST(SubRoutines, StoppingTheTopDestroysEveryLevelBelowIt) {
    DepartureScene scene;
    constexpr int depth = 40;
    scene.departure.depth = depth;
    scene.departure.start_routine("dive");
    run_for(scene.engine, 6.0 * 20 / 60.0);  // 21 levels have begun, the deepest is waiting
    ASSERT_EQ(scene.steps.size(), 21u);
    ASSERT_EQ(scene.destroyed, 0);
    // Names the top routine alone. The count is read before the engine runs again, so the frames
    // must be destroyed inside this call and not at the next update.
    scene.departure.stop_routine("dive");
    EXPECT_EQ(scene.destroyed, 21) << "every level's frame goes at once";
    run_for(scene.engine, 2.0);
    EXPECT_EQ(scene.steps.size(), 21u);
}

TEST(SubRoutines, StopDeactivationOrDestructionDuringTheChildEndsBoth) {
    using InsideChild = Departure::InsideChild;
    struct Case {
        const char* how;
        InsideChild inside_child;
        std::function<void(DepartureScene&)> while_the_door_closes;  ///< at frame 40, the child waiting since 25
    };
    const auto nothing = [](DepartureScene&) {};
    // The first six cases interrupt from outside at frame 40. The last three do it from within the
    // child's own code at frame 25, while that child is still executing.
    const Case cases[] = {
        {"stopped by name", InsideChild::nothing, [](DepartureScene& s) { s.departure.stop_routine("depart"); }},
        {"all stopped", InsideChild::nothing, [](DepartureScene& s) { s.departure.stop_all_routines(); }},
        {"object deactivated", InsideChild::nothing, [](DepartureScene& s) { s.holder.set_active(false); }},
        {"parent object deactivated", InsideChild::nothing, [](DepartureScene& s) { s.parent.set_active(false); }},
        {"object destroyed", InsideChild::nothing, [](DepartureScene& s) { s.engine.destroy(s.holder); }},
        {"parent object destroyed", InsideChild::nothing, [](DepartureScene& s) { s.engine.destroy(s.parent); }},
        {"the child stops its parent", InsideChild::stop_parent, nothing},
        {"the child deactivates its object", InsideChild::deactivate_object, nothing},
        {"the child destroys its object", InsideChild::destroy_object, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        DepartureScene scene;
        run_for(scene.engine, 10.0 / 60.0);
        scene.departure.inside_child = c.inside_child;
        scene.departure.start_routine("depart");
        run_for(scene.engine, 30.0 / 60.0);
        c.while_the_door_closes(scene);
        // Runs far past frame 116, where an undisturbed departure would have written its last
        // step.
        run_for(scene.engine, 3.0);
        const std::vector<std::string> expected{"depart @10", "close begins @25"};
        EXPECT_EQ(scene.steps, expected) << "neither the child's code after its wait nor the parent's runs";
        EXPECT_EQ(scene.destroyed, 2) << "both frames are gone";
    }
}

TEST(DelayedCalls, FireInGameTimeEvenWhileTheObjectIsInactive) {
    Engine engine;
    Object& holder = engine.create("holder");
    Countdown& c = holder.add<Countdown>();
    c.invoke("Mark", 1.5);
    // Falls due after the object is destroyed at about 1.6 s, whereas the first call falls between
    // the checks at 1.4 and 1.6 s.
    c.invoke("Mark", 5.0);
    holder.set_active(false);
    run_for(engine, 1.4);
    EXPECT_EQ(c.marks, 0);
    run_for(engine, 0.2);
    EXPECT_EQ(c.marks, 1);
    EXPECT_EQ(engine.scheduler().pending_invokes(c, "Mark"), 1u);
    engine.destroy(holder);
    run_for(engine, 5.0);  // the second call dies with its object
    // `c` went with its object, so the test looks at the engine and no longer at `c.marks`.
    EXPECT_EQ(engine.roots().size(), 0u);
}

// Both generators must make the same calls in the same order to stay in step. The upper bound is
// excluded for integers, so 25000 is the highest draw, but allowed for floats.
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
