/*
 * Opens the settings panel from a paused level and checks that its slider, its name label, the
 * engine's quality and the stored choice agree. Slider values settle on whole steps, from 0 for
 * low to 2 for high. One test starts with nothing stored and moves the slider; the other stores a
 * choice before the panel opens.
 */
#include "GameplayScene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "play/QualitySetting.h"

namespace busway::test {
namespace {

class QualitySettingScene : public GameplayScene {
protected:
    QualitySetting& setting() { return *engine.find("SettingPanel")->get<QualitySetting>(); }
    bw::Slider& slider() { return *setting().quality; }
    std::string name() { return setting().quality_name->text(); }
    void open_settings() {
        open_driving("GamePlay_ZR", 1, 1);
        press("OnPauseButton");
        press("OnSettingButton");
    }
    std::size_t writes = 0;
};

TEST_F(QualitySettingScene, TheSliderShowsTheDrawnQualityAndAChoiceIsDrawnAndKept) {
    // Set before the panel opens, so that a write made while merely showing the quality would be
    // counted too.
    engine.store().set_observer([this](std::string_view key, const bw::StoreValue&) {
        if (key == bw::Engine::graphics_quality_key) ++writes;
    });
    open_settings();
    EXPECT_FLOAT_EQ(slider().value(), 1.0f) << "the settings file's medium, with no choice stored";
    EXPECT_EQ(name(), "MEDIUM");
    EXPECT_EQ(writes, 0u) << "showing the quality writes nothing";

    slider().set_value(1.8f);
    EXPECT_FLOAT_EQ(slider().value(), 2.0f) << "a drag between steps rests on the nearest";
    EXPECT_EQ(engine.store().get_int(bw::Engine::graphics_quality_key), 2);
    EXPECT_EQ(engine.graphics_quality(), bw::GraphicsQuality::high);
    EXPECT_EQ(name(), "HIGH");
    // 2.2 rests on 2, where 1.8 already left the slider, so the count stays at 1.
    slider().set_value(2.2f);
    EXPECT_EQ(writes, 1u) << "staying on a step writes it once";

    slider().set_value(0.3f);
    EXPECT_EQ(engine.graphics_quality(), bw::GraphicsQuality::low);
    EXPECT_EQ(name(), "LOW");
}

TEST_F(QualitySettingScene, AStoredChoiceIsWhatThePanelShowsNextTime) {
    engine.store().set_int(bw::Engine::graphics_quality_key, 0);
    open_settings();
    EXPECT_FLOAT_EQ(slider().value(), 0.0f);
    EXPECT_EQ(name(), "LOW");
}

}  // namespace
}  // namespace busway::test
