#include "app/window/ButtonShortcuts.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

#include <array>

namespace bw {

namespace {
constexpr std::array<HandlerName, 10> back_table{{
    {"GameManager_ZR", "OnSettingCancel"},
    {"GameManager_ZR", "buy_feul_cancel"},
    {"GameManager_ZR", "OnResumeButton"},
    {"GameManager_ZR", "OnPauseButton"},
    {"MenuManager_ZR", "ExitNoButton"},
    {"MenuManager_ZR", "OnSettingOkButton"},
    {"MenuManager_ZR", "OnBusBackButton"},
    {"MenuManager_ZR", "OnLevelBackButton"},
    {"MenuManager_ZR", "OnModeBackButton"},
    {"MenuManager_ZR", "OnExitButton"},
}};
}  // namespace

std::span<const HandlerName> ButtonShortcuts::back_handlers() { return back_table; }

bool ButtonShortcuts::press_first(Engine& engine, std::span<const HandlerName> handlers) {
    for (const HandlerName& name : handlers) {
        if (Button* button = Button::find_bound(engine, name.class_name, name.method, std::nullopt)) {
            button->press();
            return true;
        }
    }
    return false;
}

void ButtonShortcuts::hold_horn(Engine& engine) {
    if (horn_) return;
    Button* button = Button::find_bound(engine, horn.class_name, horn.method, std::nullopt);
    if (button == nullptr) return;
    horn_ = button;
    button->pointer_down();
}

void ButtonShortcuts::release_horn() {
    if (Button* button = horn_.get()) button->pointer_up();
    horn_.reset();
}

Id ButtonShortcuts::held() const {
    const Button* button = horn_.get();
    return button != nullptr ? button->id() : Id{};
}

}  // namespace bw
