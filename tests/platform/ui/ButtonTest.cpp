/*
 * Checks how a `Button` decides whether it can be pressed, which handlers it runs and how it is
 * looked up by role or by bound handler. Handlers name a target script, a registered method and an
 * optional integer. `Panel` records the calls that arrive and can run a callback in the middle of
 * one, which lets a test hide or destroy the button during its own press. The `ButtonTest` fixture
 * supplies the engine, a panel, a canvas and a list of logged lines, and two parameterised suites
 * reuse it for usability states and for broken handlers.
 */
#include "platform/ui/Button.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace bw {
namespace {

// Records every handler call as "Method" or "Method(arg)".
class Panel : public Script<Panel> {
public:
    static constexpr const char* script_name = "Panel";
    static void describe(ScriptBuilder<Panel>& b) {
        b.method("OnPlay", &Panel::OnPlay)
            .method("OnLevel", &Panel::OnLevel)
            .method("OnDown", &Panel::OnDown)
            .method("OnUp", &Panel::OnUp);
    }
    void OnPlay() { record("OnPlay"); }
    void OnLevel(int level) { record("OnLevel(" + std::to_string(level) + ")"); }
    void OnDown() { record("OnDown"); }
    void OnUp() { record("OnUp"); }

    std::vector<std::string> calls;
    // Runs inside each handler call if set. Left empty, it does nothing.
    std::function<void()> on_call;

private:
    // Stores the call before `on_call` runs, so a handler that hides or destroys the button still
    // appears in `calls`.
    void record(std::string call) {
        calls.push_back(std::move(call));
        if (on_call) on_call();
    }
};

// A second class with a handler of the same name, so lookups must check the class too.
class Garage : public Script<Garage> {
public:
    static constexpr const char* script_name = "Garage";
    static void describe(ScriptBuilder<Garage>& b) { b.method("OnPlay", &Garage::OnPlay); }
    void OnPlay() { ++plays; }
    int plays = 0;
};

// The panel sits on `Controller`, apart from `Canvas`, so hiding the canvas or destroying a button
// leaves the handler's target alive and active. The listener keeps "log" events alone, which is
// how tests see errors that a button reports without throwing.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        engine.trace().set_listener([this](const Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"].get<std::string>());
        });
    }

    // `click` is moved out inside the setup callback, so the callback can serve for a single
    // button.
    Button& button_under(Object& parent, const std::string& name, ButtonHandler click) {
        return engine.create(name, &parent).add_with<Button>([&](Button& b) { b.add_on_click(std::move(click)); });
    }

    Engine engine;
    Object& controller = engine.create("Controller");
    Panel& panel = controller.add<Panel>();
    Object& canvas = engine.create("Canvas");
    std::vector<std::string> logs;
};

// One way to arrange the button and its surroundings, with the outcome expected of it. `PrintTo`
// makes GoogleTest show the case's name in place of its raw bytes.
struct UsableCase {
    const char* name;
    friend void PrintTo(const UsableCase& c, std::ostream* out) { *out << c.name; }
    std::function<void(Object& canvas, Object& button_object, Button& button)> arrange;
    // Expected alike of `on_top`, `press` and `find_bound`, which must agree on what counts as
    // usable.
    bool reaches_handler;
};

class ButtonUsableTest : public ButtonTest, public ::testing::WithParamInterface<UsableCase> {};

TEST_P(ButtonUsableTest, PressReachesHandlerOnlyWhenActiveEnabledAndInteractable) {
    Button& button = button_under(canvas, "play", {panel, "OnPlay", std::nullopt});
    // Without a role `on_top` could not return this button in any of the cases.
    button.set_role(ButtonRole::back);
    GetParam().arrange(canvas, button.object(), button);

    EXPECT_EQ(Button::on_top(engine, ButtonRole::back) == &button, GetParam().reaches_handler);
    EXPECT_EQ(button.press(), GetParam().reaches_handler);
    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnPlay", std::nullopt) == &button, GetParam().reaches_handler);
    EXPECT_EQ(panel.calls,
              GetParam().reaches_handler ? std::vector<std::string>{"OnPlay"} : std::vector<std::string>{});
    // Refusing a press on an unusable button is normal and must not be logged as an error.
    EXPECT_TRUE(logs.empty());
}

// The last case shows that usability follows the parent's present state: switching the canvas off
// and on again leaves the button usable. The case names become part of the test names, so they
// must consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonUsableTest,
    ::testing::Values(
        UsableCase{"Usable", [](Object&, Object&, Button&) {}, true},
        UsableCase{"InactiveParent", [](Object& canvas, Object&, Button&) { canvas.set_active(false); }, false},
        UsableCase{"InactiveObject", [](Object&, Object& o, Button&) { o.set_active(false); }, false},
        UsableCase{"DisabledButton", [](Object&, Object&, Button& b) { b.set_enabled(false); }, false},
        UsableCase{"NotInteractable", [](Object&, Object&, Button& b) { b.set_interactable(false); }, false},
        UsableCase{"ReactivatedParent",
                   [](Object& canvas, Object&, Button&) {
                       canvas.set_active(false);
                       canvas.set_active(true);
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
    // Builds the handler inside the test, because the engine and panel it refers to exist only
    // once the fixture does. It is a plain function pointer, so the lambdas passed here cannot
    // capture anything.
    ButtonHandler (*make)(Engine& engine, Panel& panel);
    const char* log_part;
};

class ButtonFaultTest : public ButtonTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ButtonFaultTest, BrokenHandlerLogsAnErrorAndTheOthersStillRun) {
    Button& button = button_under(canvas, "play", GetParam().make(engine, panel));
    // Added after the faulty handler, so its call proves that the fault does not cut the list
    // short.
    button.add_on_click({panel, "OnPlay", std::nullopt});

    // A click counts as done even though one of its handlers failed.
    EXPECT_TRUE(button.click());

    EXPECT_EQ(panel.calls, std::vector<std::string>{"OnPlay"});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("error: button Canvas/play: "), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(GetParam().log_part), std::string::npos) << logs[0];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ButtonFaultTest,
    ::testing::Values(FaultCase{"TargetGone",
                                [](Engine& engine, Panel&) {
                                    Object& doomed = engine.create("Doomed");
                                    // The handler must be made while its target still lives. The
                                    // destruction that follows leaves it pointing at a script that
                                    // is gone.
                                    ButtonHandler handler{doomed.add<Panel>(), "OnPlay", std::nullopt};
                                    engine.destroy(doomed);
                                    return handler;
                                },
                                "target of OnPlay is gone"},
                      FaultCase{"NoSuchMethod",
                                [](Engine&, Panel& p) {
                                    // `Panel::describe` registers no such name, so the lookup by
                                    // method fails although the target is alive.
                                    return ButtonHandler{p, "OnPlai", std::nullopt};
                                },
                                "Panel has no method \"OnPlai\""},
                      FaultCase{"MissingArgument",
                                [](Engine&, Panel& p) {
                                    return ButtonHandler{p, "OnLevel", std::nullopt};
                                },
                                "Panel.OnLevel takes an integer argument"},
                      FaultCase{"UnwantedArgument",
                                [](Engine&, Panel& p) {
                                    // The reverse of the case before: `OnDown` takes nothing, so
                                    // the 4 is reported instead of being dropped.
                                    return ButtonHandler{p, "OnDown", 4};
                                },
                                "Panel.OnDown takes no argument but the button sets 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two level buttons differ only in their argument. Asking for 3 or for no argument finds
// neither, so a missing argument is not a wildcard. `Garage` has an `OnPlay` as well, yet asking
// for `Panel`'s returns null because the class must match too.
TEST_F(ButtonTest, FindBoundMatchesClassHandlerAndExactArgument) {
    Button& level1 = button_under(canvas, "level1", {panel, "OnLevel", 1});
    Button& level2 = button_under(canvas, "level2", {panel, "OnLevel", 2});
    Garage& garage = controller.add<Garage>();
    Button& garage_play = button_under(canvas, "garage", {garage, "OnPlay", std::nullopt});

    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnLevel", 2), &level2);
    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnLevel", 1), &level1);
    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnLevel", 3), nullptr);
    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnLevel", std::nullopt), nullptr);
    EXPECT_EQ(Button::find_bound(engine, "Garage", "OnPlay", std::nullopt), &garage_play);
    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnPlay", std::nullopt), nullptr);
}

// Four buttons share one handler. The first has an inactive parent and the second is disabled, so
// the third wins; it comes before "later" in tree order although it sits one level deeper.
TEST_F(ButtonTest, FindBoundSkipsUnusableButtonsAndKeepsTreeOrder) {
    Object& hidden_panel = engine.create("hidden", &canvas);
    button_under(hidden_panel, "play", {panel, "OnPlay", std::nullopt});
    hidden_panel.set_active(false);
    button_under(canvas, "locked", {panel, "OnPlay", std::nullopt}).set_enabled(false);
    Object& shown_panel = engine.create("shown", &canvas);
    Button& first_usable = button_under(shown_panel, "play", {panel, "OnPlay", std::nullopt});
    button_under(canvas, "later", {panel, "OnPlay", std::nullopt});

    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnPlay", std::nullopt), &first_usable);
}

TEST_F(ButtonTest, OnTopIsTheLastUsableButtonOfTheRoleInDrawOrder) {
    Object& under = engine.create("Under", &canvas);
    Object& over = engine.create("Over");
    Button& front = button_under(over, "close", {panel, "OnPlay", std::nullopt});
    // Created after `front` but drawn before it: a root made later is drawn over the whole canvas.
    Button& behind = button_under(under, "close", {panel, "OnPlay", std::nullopt});
    // Has no role, so it must not be picked although it is drawn after `front`.
    button_under(over, "plain", {panel, "OnPlay", std::nullopt});
    front.set_role(ButtonRole::back);
    behind.set_role(ButtonRole::back);
    Button& pause = button_under(canvas, "pause", {panel, "OnPlay", std::nullopt});
    pause.set_role(ButtonRole::pause);

    EXPECT_EQ(Button::on_top(engine, ButtonRole::back), &front);
    EXPECT_EQ(Button::on_top(engine, ButtonRole::pause), &pause);
    EXPECT_EQ(Button::on_top(engine, ButtonRole::horn), nullptr);
    EXPECT_EQ(Button::on_top(engine, ButtonRole::none), nullptr) << "no key presses a button without a role";
    // A canvas that sorts lower is drawn first, under the ones built before it.
    over.add<Canvas>().set_sort_order(-1);
    EXPECT_EQ(Button::on_top(engine, ButtonRole::back), &behind);
    // Puts `front` back on top, so that the next result comes from its being not interactable and
    // not from the sort order.
    over.get<Canvas>()->set_sort_order(0);
    front.set_interactable(false);
    EXPECT_EQ(Button::on_top(engine, ButtonRole::back), &behind);
    // `front` is still not interactable, so hiding the other back button leaves none to return.
    under.set_active(false);
    EXPECT_EQ(Button::on_top(engine, ButtonRole::back), nullptr);
}

TEST_F(ButtonTest, FindBoundSeesPointerBindingsAndIgnoresDeadTargets) {
    // Has no click handler at all, so finding it shows that `find_bound` searches the pointer-down
    // and pointer-up lists as well.
    Button& horn = engine.create("horn", &canvas).add_with<Button>([&](Button& b) {
        b.add_on_pointer_down({panel, "OnDown", std::nullopt});
        b.add_on_pointer_up({panel, "OnUp", std::nullopt});
    });
    Object& doomed = engine.create("Doomed");
    // The button itself stays usable. It is skipped because its target is destroyed just below.
    button_under(canvas, "stale", {doomed.add<Garage>(), "OnPlay", std::nullopt});
    engine.destroy(doomed);

    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnDown", std::nullopt), &horn);
    EXPECT_EQ(Button::find_bound(engine, "Panel", "OnUp", std::nullopt), &horn);
    EXPECT_EQ(Button::find_bound(engine, "Garage", "OnPlay", std::nullopt), nullptr);
}

// The pointer handlers are added last yet run first, so the phase decides the order between lists.
// Within the click list it is the order of adding: `OnLevel(7)`, then `OnPlay`.
TEST_F(ButtonTest, PressIsPointerDownThenUpThenEveryClickHandlerInOrder) {
    Button& button = button_under(canvas, "select", {panel, "OnLevel", 7});
    button.add_on_click({panel, "OnPlay", std::nullopt});
    button.add_on_pointer_down({panel, "OnDown", std::nullopt});
    button.add_on_pointer_up({panel, "OnUp", std::nullopt});

    EXPECT_TRUE(button.press());

    EXPECT_EQ(panel.calls, (std::vector<std::string>{"OnDown", "OnUp", "OnLevel(7)", "OnPlay"}));
}

TEST_F(ButtonTest, PointerDownThatHidesThePanelStopsTheRestOfThePress) {
    Button& button = button_under(canvas, "play", {panel, "OnPlay", std::nullopt});
    button.add_on_pointer_down({panel, "OnDown", std::nullopt});
    // Hides the canvas during pointer down. `press` still returns true because it had begun, but
    // the click handler bound to `OnPlay` must not run.
    panel.on_call = [this] { canvas.set_active(false); };

    EXPECT_TRUE(button.press());

    EXPECT_EQ(panel.calls, std::vector<std::string>{"OnDown"});
}

TEST_F(ButtonTest, HandlerThatDestroysTheButtonEndsThePressSafely) {
    Button& button = button_under(canvas, "play", {panel, "OnPlay", std::nullopt});
    button.add_on_pointer_down({panel, "OnDown", std::nullopt});
    // Taken before the press, because `button` may not be used once its object has been destroyed.
    Object& button_object = button.object();
    panel.on_call = [&] {
        if (engine.find("play") != nullptr) engine.destroy(button_object);
    };

    EXPECT_TRUE(button.press());

    EXPECT_EQ(engine.find("play"), nullptr);
    EXPECT_EQ(panel.calls, std::vector<std::string>{"OnDown"});
}

// Unlike a press, which ends between its phases, a click that has begun runs its remaining
// handlers even though the first one destroyed the button.
TEST_F(ButtonTest, HandlerThatDestroysTheButtonStillLetsTheClickFinish) {
    Button& button = button_under(canvas, "play", {panel, "OnDown", std::nullopt});
    button.add_on_click({panel, "OnPlay", std::nullopt});
    Object& button_object = button.object();
    panel.on_call = [&] {
        // `on_call` runs for both handlers. By the second call `button_object` refers to a
        // destroyed object, and the lookup by name keeps it from being used again.
        if (engine.find("play") != nullptr) engine.destroy(button_object);
    };

    EXPECT_TRUE(button.click());

    EXPECT_EQ(panel.calls, (std::vector<std::string>{"OnDown", "OnPlay"}));
}

TEST_F(ButtonTest, AClickThatRunsHandlersIsHeardAndTracedWhileTouchOnlyButtonsStaySilent) {
    std::vector<std::string> heard_paths;
    engine.trace().set_listener([&](const Trace::Fields& line) {
        // Other events may carry no clip, so its presence is tested before its value is read.
        if (line["ev"] == "sound" && line.contains("clip") && line["clip"] == Button::click_clip) {
            heard_paths.push_back(line["path"].get<std::string>());
        }
    });
    Button& play = button_under(canvas, "Play", {panel, "OnPlay", std::nullopt});
    // A pedal or horn: it acts while held, on the finger's touch and release.
    Button& gas = engine.create("Gas", &canvas).add_with<Button>([&](Button& b) {
        b.add_on_pointer_down({panel, "OnDown", std::nullopt});
        b.add_on_pointer_up({panel, "OnUp", std::nullopt});
    });
    Button& locked = button_under(canvas, "Locked", {panel, "OnPlay", std::nullopt});
    locked.set_interactable(false);

    EXPECT_TRUE(play.press());
    // Returns true because the pointer handlers ran, yet adds no click sound since it has no click
    // handler.
    EXPECT_TRUE(gas.press());
    EXPECT_FALSE(locked.press());
    EXPECT_TRUE(play.click());

    // One entry for the press of `Play` and one for its direct click. `Gas` and the locked button
    // add none.
    EXPECT_EQ(heard_paths, (std::vector<std::string>{"Canvas/Play", "Canvas/Play"}));
    EXPECT_EQ(engine.listener().interface_clips, (std::deque<std::string>{"button_click", "button_click"}));
}

TEST_F(ButtonTest, ClicksThatNobodyHearsDoNotPileUp) {
    Button& play = button_under(canvas, "Play", {panel, "OnPlay", std::nullopt});
    // Nothing takes clips off the queue here. The count must be no lower than
    // `most_interface_clips`, or the queue would not reach its limit.
    for (int i = 0; i < 50; ++i) play.click();
    EXPECT_EQ(engine.listener().interface_clips.size(), AudioListener::most_interface_clips);
}

}  // namespace
}  // namespace bw
