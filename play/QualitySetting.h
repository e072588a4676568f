#pragma once

#include "platform/core/Behaviour.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <string_view>

namespace busway {

/// The graphics quality of a settings panel: a slider of three steps (low, medium, high) and the
/// name of the step it stands on. Each time the panel shows, the slider goes to the quality the
/// window draws at; moving it stores the player's choice under the engine's key, which the window
/// draws at from its next frame and which outlasts the settings file's.
class QualitySetting : public bw::Script<QualitySetting> {
public:
    static constexpr const char* script_name = "QualitySetting";
    static void describe(bw::ScriptBuilder<QualitySetting>& s);

    bw::Ref<bw::Slider> quality;     ///< 0 low, 1 medium, 2 high; a drag in between goes to the nearest
    bw::Ref<bw::Label> quality_name;  ///< the settings file's name of the chosen step

    void on_enable() override;

private:
    void choose(float value);
    void show_name(bw::GraphicsQuality chosen);
};

}  // namespace busway
