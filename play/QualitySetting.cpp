#include "play/QualitySetting.h"

#include "platform/core/Engine.h"
#include "platform/store/Store.h"

#include <cctype>
#include <cmath>
#include <string>
#include <variant>

namespace busway {

namespace {
constexpr auto lowest = static_cast<float>(bw::GraphicsQuality::low);
constexpr auto highest = static_cast<float>(bw::GraphicsQuality::high);
}  // namespace

void QualitySetting::describe(bw::ScriptBuilder<QualitySetting>& s) {
    s.field("quality", &QualitySetting::quality).field("quality_name", &QualitySetting::quality_name);
}

void QualitySetting::on_enable() {
    const bw::GraphicsQuality drawn = engine().graphics_quality();
    show_name(drawn);
    bw::Slider* slider = linked(&QualitySetting::quality);
    if (slider == nullptr) return;
    // Showing the quality drawn now is not the player's choice: nothing is stored for it.
    slider->set_on_change({});
    slider->set_range(lowest, highest);
    slider->set_value(static_cast<float>(drawn));
    slider->set_on_change([self = bw::Ref<QualitySetting>(this)](float value) {
        if (QualitySetting* setting = self.get()) setting->choose(value);
    });
}

void QualitySetting::choose(float value) {
    const int step = static_cast<int>(std::lround(value));
    const auto chosen = static_cast<bw::GraphicsQuality>(step);
    // A drag moves the handle every frame; the store is written only when the step changes.
    bw::Store& store = engine().store();
    const auto& entries = store.entries();
    const auto held = entries.find(bw::Engine::graphics_quality_key);
    const int* stored = held != entries.end() ? std::get_if<int>(&held->second) : nullptr;
    if (stored == nullptr || *stored != step) store.set_int(bw::Engine::graphics_quality_key, step);
    show_name(chosen);
    // The handle rests on the step chosen; setting it there calls this once more with a whole value.
    if (bw::Slider* slider = linked(&QualitySetting::quality)) slider->set_value(static_cast<float>(chosen));
}

void QualitySetting::show_name(bw::GraphicsQuality chosen) {
    bw::Label* label = linked(&QualitySetting::quality_name);
    if (label == nullptr) return;
    std::string name(bw::Settings::quality_name(chosen));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label->set_text(name);
}

}  // namespace busway
