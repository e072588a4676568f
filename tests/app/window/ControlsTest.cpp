/*
 * Checks the ways a player acts without touching a button directly: keys and controller axes that
 * become driving input, shortcuts that press a button by its role, and a pad that moves a focus
 * between buttons. The first tests use bare objects; the later ones open real gameplay scenes and
 * compare which panels are active before and after a press. The common rule is that what is drawn
 * on top decides which button answers, so panel order in the scenes matters to these results.
 */
#include "app/window/ButtonShortcuts.h"
#include "app/window/DriverControls.h"
#include "app/window/GamepadFocus.h"
#include "app/window/PointerRouter.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameplayScene.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(DriverControls, KeysAndAControllerAddUpWithinRange) {
    DriverControls controls;
    controls.key(SDL_SCANCODE_W, true);
    controls.key(SDL_SCANCODE_A, true);
    controls.key(SDL_SCANCODE_RIGHT, true);
    // A steers left and the right arrow steers right, so the two cancel to 0 while W keeps the
    // throttle at 1.
    EXPECT_FLOAT_EQ(controls.input().throttle, 1.0f);
    EXPECT_FLOAT_EQ(controls.input().steer, 0.0f);
    controls.key(SDL_SCANCODE_RIGHT, false);
    controls.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    controls.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // A and the stick both ask for full left, as W and the trigger both ask for full throttle; the
    // sums are held to -1 and 1 rather than reaching -2 and 2.
    EXPECT_FLOAT_EQ(controls.input().steer, -1.0f);
    EXPECT_FLOAT_EQ(controls.input().throttle, 1.0f);
    controls.axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    controls.key(SDL_SCANCODE_A, false);
    EXPECT_FLOAT_EQ(controls.input().steer, 0.0f);
    controls.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
    // Triggers run from 0 to 32767, so 16384 is about half.
    EXPECT_NEAR(controls.input().brake, 0.5f, 0.01f);
    controls.key(SDL_SCANCODE_SPACE, true);
    controls.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    EXPECT_TRUE(controls.input().handbrake);
    EXPECT_EQ(controls.look_side(), 1);
    // W, space and the shoulder button are still down at this point, so clear() has to forget held
    // input without waiting for any release.
    controls.clear();
    EXPECT_FLOAT_EQ(controls.input().throttle, 0.0f);
    EXPECT_FALSE(controls.input().handbrake);
    EXPECT_EQ(controls.look_side(), 0);
}

// Records the name of each handler in the order it is called, which lets a test tell which button
// a shortcut chose.
class Panels : public Script<Panels> {
public:
    static constexpr const char* script_name = "Panels";
    static void describe(ScriptBuilder<Panels>& s) {
        s.method("Close", &Panels::Close).method("Pause", &Panels::Pause);
    }
    void Close() { pressed.push_back("Close"); }
    void Pause() { pressed.push_back("Pause"); }
    std::vector<std::string> pressed;
};

TEST(ButtonShortcuts, BackPressesTheBackButtonOnTopAndPausesWhenNoneShows) {
    Engine engine;
    Panels& panels = engine.create("Panels").add<Panels>();
    // Each button gets its own root object named after the handler it calls, and the binding finds
    // that handler by its name in describe().
    const auto make = [&](const std::string& method, ButtonRole role) -> Object& {
        Object& object = engine.create(method);
        Button& button = object.add<Button>();
        button.add_on_click({Ref<Behaviour>(panels), method, std::nullopt});
        button.set_role(role);
        return object;
    };
    Object& pause = make("Pause", ButtonRole::pause);
    Object& close = make("Close", ButtonRole::back);
    make("Close", ButtonRole::none);  // drawn last, but no key stands for it
    EXPECT_TRUE(ButtonShortcuts::back(engine));
    // With the back button hidden, the Close button without a role is still active. A "Pause" as
    // the second record therefore shows that back passed it over and fell through to the pause
    // role.
    close.set_active(false);
    EXPECT_TRUE(ButtonShortcuts::back(engine));
    EXPECT_EQ(panels.pressed, (std::vector<std::string>{"Close", "Pause"}));
    pause.set_active(false);
    EXPECT_FALSE(ButtonShortcuts::back(engine));
    EXPECT_FALSE(ButtonShortcuts::press(engine, ButtonRole::door));
}

using HudShortcuts = busway::test::GameplayScene;

/// Back on the carrier HUD with some of its panels opened, in order, by their handlers.
struct BackCase {
    const char* name;
    std::vector<std::string> opened;
    // What shows after one press of back.
    bool paused;
    bool settings;
    bool refuel;
};

TEST_F(HudShortcuts, BackClosesThePanelOnTopThenResumesThenPauses) {
    // One press undoes one layer. With pause and settings open, settings closes and the pause
    // panel stays; with only the pause panel open, the game resumes; with nothing open, back opens
    // the pause panel.
    const BackCase cases[] = {
        {"driving", {}, true, false, false},
        {"paused", {"OnPauseButton"}, false, false, false},
        {"settings over the pause panel", {"OnPauseButton", "OnSettingButton"}, true, false, false},
        {"refuel", {"buy_feul"}, false, false, false},
        {"refuel while paused", {"buy_feul", "OnPauseButton"}, true, false, false},
        // The refuel panel is drawn over the settings panel, so it is the one on top.
        {"refuel and settings", {"buy_feul", "OnPauseButton", "OnSettingButton"}, true, true, false},
    };
    for (const BackCase& c : cases) {
        // Opening the scene again for each case keeps panels left open by the previous case out of
        // this one.
        open_driving("GamePlay_ZR", 1, 1);
        // The handlers are called directly, so a case can open a panel even when another one
        // covers its button. A call that failed would leave the case checking the wrong set of
        // panels, hence the assertion.
        for (const std::string& handler : c.opened) ASSERT_TRUE(gm().call(handler)) << handler;
        EXPECT_TRUE(ButtonShortcuts::back(engine)) << c.name;
        EXPECT_EQ(gm().pausepanel->active_self(), c.paused) << c.name;
        EXPECT_EQ(gm().settingpanel->active_self(), c.settings) << c.name;
        EXPECT_EQ(gm().buy_feul_now->active_self(), c.refuel) << c.name;
    }
}

TEST_F(HudShortcuts, EachKeyFindsTheHudButtonOfItsRole) {
    open_driving("GamePlay_ZR", 1, 1);
    const struct {
        ButtonRole role;
        const char* path;
    } cases[] = {
        {ButtonRole::pause, "Canvas/TopBar/PauseButton"},
        {ButtonRole::horn, "Canvas/ControlPanel/Horn1"},
    };
    for (const auto& c : cases) {
        // The object's path is compared as well as its role, so a second button given the same
        // role elsewhere in the scene would be noticed if it came out on top.
        const Button* button = Button::on_top(engine, c.role);
        ASSERT_NE(button, nullptr) << c.path;
        EXPECT_EQ(button->object().path(), c.path);
    }
    EXPECT_EQ(Button::on_top(engine, ButtonRole::reset), nullptr) << "hidden until the bus is in trouble";
    EXPECT_EQ(Button::on_top(engine, ButtonRole::door), nullptr) << "the door opens by itself in a zone";

    ButtonShortcuts shortcuts;
    shortcuts.hold_horn(engine);
    // The held button is kept as an id, and an empty Id means that no button is held.
    EXPECT_EQ(shortcuts.held(), Button::on_top(engine, ButtonRole::horn)->id());
    shortcuts.release_horn();
    EXPECT_EQ(shortcuts.held(), Id{});
    EXPECT_FALSE(ButtonShortcuts::press(engine, ButtonRole::door));
    EXPECT_FALSE(gm().isbusdoor_open);
}

TEST_F(HudShortcuts, ConfirmPressesTheMainButtonOfThePanelThatShows) {
    // Unlike open_driving, this leaves the instruction panel up, which gives the first confirm
    // something to answer.
    open("GamePlay_ZR", 1, 1);
    ASSERT_TRUE(ButtonShortcuts::press(engine, ButtonRole::confirm)) << "OK on the instructions";
    EXPECT_FALSE(gm().instructionpanel->active_self());
    EXPECT_TRUE(gm().controlpanel->active_self());
    EXPECT_FALSE(ButtonShortcuts::press(engine, ButtonRole::confirm)) << "nothing to answer while driving";

    gm().OnLevelComplete();
    run_for(0.5);
    ASSERT_TRUE(ButtonShortcuts::press(engine, ButtonRole::confirm)) << "continue";
    EXPECT_TRUE(gm().completepanel->active_self());
    ASSERT_TRUE(ButtonShortcuts::press(engine, ButtonRole::confirm)) << "next";
    // The stored balance must end exactly num above 10000, so a reward paid twice or not at all
    // would show here.
    EXPECT_EQ(engine.store().get_int("Current_Balance"), 10000 + gm().num);

    open_driving("GamePlay_ZR", 1, 1);
    gm().OnLevelFail();
    ASSERT_TRUE(ButtonShortcuts::press(engine, ButtonRole::confirm)) << "restart after a failure";
    // A restart is seen as a scene load that has been asked for and is still under way.
    EXPECT_TRUE(engine.loading());
}

TEST_F(HudShortcuts, NoPausePanelButtonCanBeClickedThroughTheSettings) {
    open_driving("GamePlay_ZR", 1, 1);
    ASSERT_TRUE(gm().call("OnPauseButton"));
    std::vector<glm::vec2> pause_buttons;
    // The button positions are collected while the pause panel is on top, then tried again once
    // the settings lie over them.
    for (const char* handler : {"OnResumeButton", "OnRestartButton", "OnSettingButton", "OnHomeButton"}) {
        const Button* button = Button::find_bound(engine, "GameManager_ZR", handler, std::nullopt);
        ASSERT_NE(button, nullptr) << handler;
        // Every corner, just inside: a settings box smaller than the pause panel's column of buttons
        // leaves their ends to the finger.
        const bw::ScreenRect rect = button->object().get<RectTransform>()->screen_rect();
        for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
            // The points lie two units in from each corner, clear of rounding at the edge: a 100
            // by 40 button at the origin is tried at (2, 2), (98, 2), (2, 38) and (98, 38).
            pause_buttons.push_back(rect.min + glm::vec2(2.0f) + corner * (rect.size - glm::vec2(4.0f)));
        }
    }
    ASSERT_TRUE(gm().call("OnSettingButton"));
    frames(1);
    for (const glm::vec2 at : pause_buttons) {
        const UiHit hit = PointerRouter::hit(engine, at);
        // Hitting a button of the settings panel is fine; only one whose direct parent is the
        // pause panel counts as a click through.
        const bool pause_button = hit.button != nullptr && hit.button->object().parent() == gm().pausepanel.get();
        EXPECT_FALSE(pause_button) << "at " << at.x << ", " << at.y;
        // Something has to take the point. A miss would mean a gap in the cover through which a
        // press could reach whatever lies below.
        EXPECT_TRUE(hit.blocked || hit.button != nullptr || hit.slider != nullptr) << "at " << at.x << ", " << at.y;
    }
}

TEST_F(HudShortcuts, APadPicksAndPressesOnlyButtonsThatNoPanelCovers) {
    open_driving("GamePlay_ZR", 1, 1);
    GamepadFocus focus;
    // Nothing is focused yet, so the first move only has to pick a starting button, whatever its
    // direction.
    focus.move(engine, {0, 1});
    const Button* pause = Button::on_top(engine, ButtonRole::pause);
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(focus.focused(), pause->id()) << "the one button to click while driving";
    ASSERT_TRUE(focus.press());
    ASSERT_TRUE(gm().pausepanel->active_self());
    // No move happens in between: the focus stops counting as soon as its button is covered, so a
    // press cannot reach the pause button under the panel.
    EXPECT_EQ(focus.focused(), Id{}) << "the pause panel's dim covers the pause button";
    EXPECT_FALSE(focus.press());
    const std::vector<Button*> choices = GamepadFocus::candidates(engine);
    EXPECT_EQ(choices.size(), 4u);
    for (const Button* choice : choices) {
        EXPECT_EQ(choice->object().parent(), gm().pausepanel.get()) << choice->object().path();
    }
}

using ResetShortcut = busway::test::GameplayScene;

TEST_F(ResetShortcut, PressesTheResetOfABusInTroubleOnceItShows) {
    open_driving("FreeMode_ZR", 0, 1);
    const glm::vec3 start = bus().position();
    // The bus is lifted 2 units and rolled by 180 degrees, so it drops onto its roof and stays in
    // trouble.
    put_bus(start + glm::vec3(0, 2, 0), 0.0f, 180.0f);
    run_for(1.0);
    EXPECT_FALSE(ButtonShortcuts::press(engine, ButtonRole::reset));
    EXPECT_LT(bus().up().y, 0.0f);
    // That makes 3.1 seconds on the roof in all; the button is still hidden after 1 second and has
    // to be there by now.
    run_for(2.1);
    EXPECT_TRUE(ButtonShortcuts::press(engine, ButtonRole::reset));
    // An up vector with y above 0.999 is within about 2.6 degrees of upright.
    EXPECT_GT(bus().up().y, 0.999f);
}

}  // namespace
}  // namespace bw
