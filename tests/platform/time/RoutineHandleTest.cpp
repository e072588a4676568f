/*
 * Checks what a RoutineHandle tells about a routine that ends, is stopped or loses its object, and
 * when a routine awaiting the handle goes on. A scene holds one engine with two objects, each with
 * an Errand: the runner's does the one-second job, and the watcher's awaits the handle put into
 * its target. The routines write their steps with the frame number into a list owned by the scene,
 * so a test compares order and exact frame together. Frames last 1/60 second, so an errand started
 * at frame 0 ends at frame 60.
 */
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bw::test {
namespace {

/// An errand that takes a second, and a watcher that waits for a handed-in routine to be over.
class Errand : public Script<Errand> {
public:
    static constexpr const char* script_name = "Errand";
    static void describe(ScriptBuilder<Errand>& s) {
        // start_routine and stop_routine go by these names; starting an unlisted one gives a
        // handle that is done at once.
        s.routine("errand", &Errand::errand)
            .routine("quick", &Errand::quick)
            .routine("watch", &Errand::watch)
            .routine("watch_below", &Errand::watch_below)
            .routine("watch_late", &Errand::watch_late)
            .routine("send", &Errand::send)
            .routine("halt", &Errand::halt);
    }
    std::vector<std::string>* steps = nullptr;  ///< kept by the test, so it outlives a destroyed object
    RoutineHandle target;                       ///< what `watch` waits for

    Routine errand() {
        co_await wait_for(1.0);
        mark("errand done");
    }
    // co_return makes this a coroutine although it has no wait; it is over before start_routine
    // returns.
    Routine quick() { co_return; }
    // The one-frame wait comes first so that a test may start the watcher and set target
    // afterwards.
    Routine watch() {
        co_await next_frame();
        co_await target;
        mark("watched");
    }
    // Puts the await one level down, so the wake-up has to reach a sub-routine rather than the
    // routine started by name.
    Routine watch_below() { co_await watch(); }
    // Started together with the errand, this reaches its second await in frame 60, the very frame
    // in which the errand ends.
    Routine watch_late() {
        co_await wait_for(1.0);
        co_await target;
        mark("watched");
    }
    /// Stops the errand from inside the next frame's routine step, after every other routine, and stays.
    Routine halt() {
        co_await next_frame();
        stop_routine("errand");
        co_await wait_for(10.0);
    }
    Routine send() {
        co_await start_routine("errand");
        mark("sent");
    }

private:
    void mark(const std::string& step) { steps->push_back(step + " @" + std::to_string(engine().clock().frame)); }
};

struct ErrandScene {
    Engine engine;
    std::vector<std::string> steps;
    // Members are built in declaration order: the engine before its objects, and the objects
    // before the errands added to them.
    Object& runner = engine.create("runner");
    Object& watcher = engine.create("watcher");
    Errand& errand = add_errand(runner);
    Errand& watching = add_errand(watcher);

    Errand& add_errand(Object& holder) {
        Errand& e = holder.add<Errand>();
        e.steps = &steps;
        return e;
    }
};

// Apart from the first case, no frame runs between ending the routine and the check, so done()
// must turn true at the stop itself. The extra second afterwards shows that the answer stays, even
// with the object destroyed.
TEST(RoutineHandles, ReadDoneOnceTheirRoutineIsOverAndStaySafe) {
    struct Case {
        const char* how;
        std::function<void(ErrandScene&)> end;  ///< half a second into the errand
    };
    const Case cases[] = {
        {"it runs to its end", [](ErrandScene& s) { run_for(s.engine, 0.5); }},
        {"stopped by name", [](ErrandScene& s) { s.errand.stop_routine("errand"); }},
        {"all stopped", [](ErrandScene& s) { s.errand.stop_all_routines(); }},
        {"object deactivated", [](ErrandScene& s) { s.runner.set_active(false); }},
        {"object destroyed", [](ErrandScene& s) { s.engine.destroy(s.runner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ErrandScene scene;
        const RoutineHandle handle = scene.errand.start_routine("errand");
        // Half of the errand's 60 frames pass here; the first case runs the other 30 itself.
        run_for(scene.engine, 0.5);
        EXPECT_FALSE(handle.done());
        c.end(scene);
        EXPECT_TRUE(handle.done());
        run_for(scene.engine, 1.0);
        EXPECT_TRUE(handle.done());
    }
}

// The first two runs share object, name and starting frame, so a handle has to identify the single
// run, not just look up whether an errand is running on that object.
TEST(RoutineHandles, ALaterCopyNeverAnswersForAnEarlierOne) {
    ErrandScene scene;
    const RoutineHandle first = scene.errand.start_routine("errand");
    scene.errand.stop_routine("errand");
    const RoutineHandle second = scene.errand.start_routine("errand");
    EXPECT_TRUE(first.done());
    EXPECT_FALSE(second.done());

    // Deactivating ends the second run, and reactivating does not bring it back.
    scene.runner.set_active(false);
    scene.runner.set_active(true);
    const RoutineHandle third = scene.errand.start_routine("errand");
    EXPECT_TRUE(second.done()) << "the copy started after reactivation is another routine";
    EXPECT_FALSE(third.done());
}

TEST(RoutineHandles, AreDoneAtOnceWhenNothingIsLeftRunning) {
    ErrandScene scene;
    EXPECT_TRUE(RoutineHandle{}.done());
    EXPECT_TRUE(scene.errand.start_routine("quick").done()) << "it ended before a wait";
    EXPECT_TRUE(scene.errand.start_routine("no_such_routine").done());
    scene.runner.set_active(false);
    EXPECT_TRUE(scene.errand.start_routine("errand").done()) << "an inactive object starts none";
}

// Each act falls after frame 30, so a stop from outside lets the watcher go on in frame 31; halt
// waits for its next frame and stops the errand there, also 31. Four endings, two starting orders
// and two ways of watching give 16 runs, and the runs of one ending must all record the same
// steps.
TEST(RoutineHandles, AwaitingOneGoesOnInTheFrameItsRoutineIsOver) {
    // Both orders of the walk, awaited directly or by a sub-routine: each must see the end in its frame.
    struct Ending {
        const char* how;
        std::function<void(ErrandScene&)> act;  ///< at frame 30, the errand started at 0
        std::vector<std::string> steps;
    };
    const Ending endings[] = {
        {"runs to its end", [](ErrandScene&) {}, {"errand done @60", "watched @60"}},
        {"stopped by name", [](ErrandScene& s) { s.errand.stop_routine("errand"); }, {"watched @31"}},
        {"stopped by a routine later in the walk", [](ErrandScene& s) { s.errand.start_routine("halt"); },
         {"watched @31"}},
        {"object destroyed", [](ErrandScene& s) { s.engine.destroy(s.runner); }, {"watched @31"}},
    };
    for (const Ending& ending : endings) {
        for (const bool watcher_first : {true, false}) {
            for (const char* watch : {"watch", "watch_below"}) {
                SCOPED_TRACE(std::string(ending.how) + (watcher_first ? ", watcher first, " : ", errand first, ") + watch);
                ErrandScene scene;
                if (watcher_first) scene.watching.start_routine(watch);
                scene.watching.target = scene.errand.start_routine("errand");
                if (!watcher_first) scene.watching.start_routine(watch);
                run_for(scene.engine, 0.5);
                ending.act(scene);
                // This goes on to frame 90, past the errand's own end at 60, so a stopped errand
                // that still finished would show up in the steps.
                run_for(scene.engine, 1.0);
                EXPECT_EQ(scene.steps, ending.steps);
            }
        }
    }
}

// If the watcher is stepped first in frame 60, it starts waiting before the errand ends and must
// be resumed within the same frame. If the errand is stepped first, the handle is already done
// when awaited. Both must give the same two steps in the same order.
TEST(RoutineHandles, AwaitingOneInTheFrameItEndsGoesOnInThatFrame) {
    for (const bool watcher_first : {true, false}) {
        SCOPED_TRACE(watcher_first ? "watcher first" : "errand first");
        ErrandScene scene;
        if (watcher_first) scene.watching.start_routine("watch_late");
        scene.watching.target = scene.errand.start_routine("errand");
        if (!watcher_first) scene.watching.start_routine("watch_late");
        run_for(scene.engine, 1.5);
        const std::vector<std::string> expected{"errand done @60", "watched @60"};
        EXPECT_EQ(scene.steps, expected);
    }
}

TEST(RoutineHandles, AwaitingOneThatIsOverIsNoWait) {
    ErrandScene scene;
    scene.watching.target = scene.errand.start_routine("quick");
    // The routine in target is over already, so no later end will wake a waiter; the await has to
    // notice this and carry on at once.
    scene.watching.start_routine("watch");
    run_for(scene.engine, 1.0 / 60.0);
    const std::vector<std::string> expected{"watched @1"};
    EXPECT_EQ(scene.steps, expected) << "in the frame it awaits, right after its own next_frame";
}

TEST(RoutineHandles, ARoutineCanStartAnotherByNameAndAwaitIt) {
    ErrandScene scene;
    scene.errand.start_routine("send");
    // No frame has run yet: start_routine takes send up to its first wait, and by then the errand
    // has been started.
    EXPECT_EQ(scene.engine.scheduler().running(scene.errand, "errand"), 1u) << "a named routine of its own";
    run_for(scene.engine, 1.5);
    const std::vector<std::string> expected{"errand done @60", "sent @60"};
    EXPECT_EQ(scene.steps, expected);

    // The second round starts at frame 90, as 1.5 seconds have run. Half a second leads to 120,
    // where the errand is stopped with half its time left, and the sender goes on in the next
    // frame, 121.
    scene.steps.clear();
    scene.errand.start_routine("send");
    run_for(scene.engine, 0.5);
    scene.errand.stop_routine("errand");
    run_for(scene.engine, 1.0 / 60.0);
    const std::vector<std::string> freed{"sent @121"};
    EXPECT_EQ(scene.steps, freed) << "stopping the awaited one by name lets the sender go on";
}

TEST(RoutineHandles, AWaiterStoppedMeanwhileNeverGoesOn) {
    ErrandScene scene;
    scene.watching.target = scene.errand.start_routine("errand");
    scene.watching.start_routine("watch");
    run_for(scene.engine, 0.5);
    // The watcher has been waiting on the errand since frame 1. Destroying its object must end
    // that wait for good, or the errand's end at frame 60 would resume a routine whose object is
    // gone.
    scene.engine.destroy(scene.watcher);
    run_for(scene.engine, 1.0);
    const std::vector<std::string> expected{"errand done @60"};
    EXPECT_EQ(scene.steps, expected);
}

}  // namespace
}  // namespace bw::test
