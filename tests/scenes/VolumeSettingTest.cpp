/*
 * Drives the pause and setting panels of a running level to check how the volume slider and the
 * stored "Audio_Vol" value follow each other. The store is written before the level opens, so the
 * slider has to pick the value up from there. Later checks read the slider, the store and the
 * listener separately.
 */
#include "GameplayScene.h"
#include "platform/ui/Slider.h"
#include "play/VolumeSetting.h"

namespace busway::test {
namespace {

class VolumeSettingScene : public GameplayScene {
protected:
    bw::Slider& slider() { return *engine.find("SettingPanel")->get<VolumeSetting>()->volume; }
    float stored() { return engine.store().get_float("Audio_Vol"); }
};

TEST_F(VolumeSettingScene, TheSliderShowsTheStoredVolumeAndMovingItIsHeardAndKept) {
    engine.store().set_float("Audio_Vol", 0.4f);
    open_driving("GamePlay_ZR", 1, 1);
    press("OnPauseButton");
    press("OnSettingButton");
    EXPECT_FLOAT_EQ(slider().value(), 0.4f);
    EXPECT_FLOAT_EQ(stored(), 0.4f) << "showing the volume writes nothing";

    slider().set_value(0.75f);
    EXPECT_FLOAT_EQ(stored(), 0.75f);
    EXPECT_FLOAT_EQ(engine.listener().volume, 0.75f);

    press("OnSettingCancel");
    EXPECT_TRUE(engine.listener().paused) << "back on the pause panel, still silent";
    press("OnResumeButton");
    EXPECT_FALSE(engine.listener().paused);
    EXPECT_FLOAT_EQ(engine.listener().volume, 0.75f);
}

TEST_F(VolumeSettingScene, AStoredVolumeOutOfRangeShowsAtTheNearestEnd) {
    // NaN has its own row because it compares false with everything, so clamping by plain
    // comparisons could let it through; it must show as 0, like -2.
    for (const auto& [volume, shown] : {std::pair{3.0f, 1.0f}, {-2.0f, 0.0f}, {std::nanf(""), 0.0f}}) {
        engine.store().set_float("Audio_Vol", volume);
        open_driving("GamePlay_ZR", 1, 1);
        press("OnPauseButton");
        press("OnSettingButton");
        EXPECT_FLOAT_EQ(slider().value(), shown) << volume;
    }
}

}  // namespace
}  // namespace busway::test
