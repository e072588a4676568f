#include "app/window/ButtonShortcuts.h"
#include "app/window/DriverControls.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "scenes/GameplayScene.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(DriverControls, KeysAndAControllerAddUpWithinRange) {
    DriverControls controls;
    controls.key(SDL_SCANCODE_W, true);
    controls.key(SDL_SCANCODE_A, true);
    controls.key(SDL_SCANCODE_RIGHT, true);
    EXPECT_FLOAT_EQ(controls.input().throttle, 1.0f);
    EXPECT_FLOAT_EQ(controls.input().steer, 0.0f);
    controls.key(SDL_SCANCODE_RIGHT, false);
    controls.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    controls.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_FLOAT_EQ(controls.input().steer, -1.0f);
    EXPECT_FLOAT_EQ(controls.input().throttle, 1.0f);
    controls.axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    controls.key(SDL_SCANCODE_A, false);
    EXPECT_FLOAT_EQ(controls.input().steer, 0.0f);
    controls.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
    EXPECT_NEAR(controls.input().brake, 0.5f, 0.01f);
    controls.key(SDL_SCANCODE_SPACE, true);
    controls.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    EXPECT_TRUE(controls.input().handbrake);
    EXPECT_EQ(controls.look_side(), 1);
    controls.clear();
    EXPECT_FLOAT_EQ(controls.input().throttle, 0.0f);
    EXPECT_FALSE(controls.input().handbrake);
    EXPECT_EQ(controls.look_side(), 0);
}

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

TEST(ButtonShortcuts, BackPressesTheFirstShownHandlerInOrder) {
    Engine engine;
    Panels& panels = engine.create("Panels").add<Panels>();
    const auto make = [&](const std::string& method) -> Object& {
        Object& object = engine.create(method);
        object.add<Button>().add_on_click({Ref<Behaviour>(panels), method, std::nullopt});
        return object;
    };
    Object& close = make("Close");
    make("Pause");
    const HandlerName order[] = {{"Panels", "Close"}, {"Panels", "Pause"}};
    EXPECT_TRUE(ButtonShortcuts::press_first(engine, order));
    close.set_active(false);
    EXPECT_TRUE(ButtonShortcuts::press_first(engine, order));
    EXPECT_EQ(panels.pressed, (std::vector<std::string>{"Close", "Pause"}));
    const HandlerName none[] = {{"Panels", "Missing"}};
    EXPECT_FALSE(ButtonShortcuts::press_first(engine, none));
    // The game's own back buttons close panels before they pause.
    const auto back = ButtonShortcuts::back_handlers();
    const auto at = [&](std::string_view method) {
        return std::find_if(back.begin(), back.end(), [&](const HandlerName& h) { return h.method == method; });
    };
    EXPECT_LT(at("OnSettingCancel"), at("OnResumeButton"));
    EXPECT_LT(at("OnResumeButton"), at("OnPauseButton"));
}

using ResetShortcut = test::GameplayScene;

TEST_F(ResetShortcut, PressesTheResetOfABusInTroubleOnceItShows) {
    open_driving("FreeMode_ZR", 0, 1);
    const glm::vec3 start = bus().position();
    put_bus(start + glm::vec3(0, 2, 0), 0.0f, 180.0f);
    const auto reset = std::span(&ButtonShortcuts::reset, 1);
    run_for(1.0);
    EXPECT_FALSE(ButtonShortcuts::press_first(engine, reset));
    EXPECT_LT(bus().up().y, 0.0f);
    run_for(2.1);
    EXPECT_TRUE(ButtonShortcuts::press_first(engine, reset));
    EXPECT_GT(bus().up().y, 0.999f);
}

}  // namespace
}  // namespace bw
