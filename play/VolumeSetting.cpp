/*
 * Loads the slider from the stored volume when enabled, then passes each later change to both the
 * store and the listener.
 */
#include "play/VolumeSetting.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"

#include <algorithm>
#include <cmath>

namespace busway {

void VolumeSetting::describe(bw::ScriptBuilder<VolumeSetting>& s) { s.field("volume", &VolumeSetting::volume); }

void VolumeSetting::on_enable() {
    bw::Slider* slider = linked(&VolumeSetting::volume);
    if (slider == nullptr) return;
    // Showing the stored volume is not the player moving the slider: nothing is written for it.
    slider->set_on_change({});
    const float stored = engine().store().get_float(keys::audio_vol);
    slider->set_range(0.0f, 1.0f);
    // NaN is tested apart because its comparisons are false and std::clamp would let it through;
    // 1.4 becomes 1, NaN becomes 0.
    slider->set_value(std::isnan(stored) ? 0.0f : std::clamp(stored, 0.0f, 1.0f));
    // Attached last, so setting the range and value above cannot reach store_volume.
    slider->set_on_change([self = bw::Ref<VolumeSetting>(this)](float value) {
        if (VolumeSetting* setting = self.get()) setting->store_volume(value);
    });
}

void VolumeSetting::store_volume(float value) {
    engine().store().set_float(keys::audio_vol, value);
    engine().listener().volume = value;
}

}  // namespace busway
