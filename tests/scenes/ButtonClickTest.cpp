#include "GameplayScene.h"

namespace busway::test {
namespace {

class ButtonClickScene : public GameplayScene {
protected:
    std::size_t clicks() { return engine.listener().interface_clips.size(); }
    void press_bound(const char* script, const char* handler) {
        bw::Button* button = bw::Button::find_bound(engine, script, handler, std::nullopt);
        ASSERT_NE(button, nullptr) << script << '.' << handler;
        engine.listener().interface_clips.clear();
        button->press();
    }
};

// Panels click when pressed; the pedals, the steering and the horns act while held and stay silent.
TEST_F(ButtonClickScene, PanelButtonsClickAndDrivingButtonsDoNot) {
    open("GamePlay_ZR", 1, 1);
    press_bound("GameManager_ZR", "OkButton");
    EXPECT_EQ(clicks(), 1u) << "OK on the instructions";
    for (const char* handler : {"OnGasDown", "OnBrakeDown", "OnLeftDown", "OnRightDown", "OnHandbrakeDown"}) {
        press_bound("OnScreenControls", handler);
        EXPECT_EQ(clicks(), 0u) << handler;
    }
    press_bound("GameManager_ZR", "OnHornPointerDown1");
    EXPECT_EQ(clicks(), 0u) << "the horn";
    press_bound("GameManager_ZR", "OnPauseButton");
    EXPECT_EQ(clicks(), 1u) << "pause";
    // The pause panel is the interface over a paused game: its buttons are heard too.
    press_bound("GameManager_ZR", "OnSettingButton");
    EXPECT_EQ(clicks(), 1u) << "settings on the pause panel";
}

}  // namespace
}  // namespace busway::test
