#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Slider.h"

namespace busway {

/// The sound volume of a level's settings panel: each time the panel shows, its slider is set to
/// the stored "Audio_Vol"; moving it stores the new volume and the listener plays at it at once.
class VolumeSetting : public bw::Script<VolumeSetting> {
public:
    static constexpr const char* script_name = "VolumeSetting";
    static void describe(bw::ScriptBuilder<VolumeSetting>& s);

    bw::Ref<bw::Slider> volume;  ///< 0 silent .. 1 full

    void on_enable() override;

private:
    void store_volume(float value);
};

}  // namespace busway
