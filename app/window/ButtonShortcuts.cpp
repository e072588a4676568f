/*
 * Turns keys and controller buttons into presses of whichever scene button is on top for a role.
 */
#include "app/window/ButtonShortcuts.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace bw {

bool ButtonShortcuts::back(Engine& engine) {
    // The pause button is tried only when the back press reports false.
    return press(engine, ButtonRole::back) || press(engine, ButtonRole::pause);
}

bool ButtonShortcuts::press(Engine& engine, ButtonRole role) {
    Button* button = Button::on_top(engine, role);
    return button != nullptr && button->press();
}

void ButtonShortcuts::hold_horn(Engine& engine) {
    // A repeated call while the horn is held must not send a second pointer down.
    if (horn_) return;
    Button* button = Button::on_top(engine, ButtonRole::horn);
    if (button == nullptr) return;
    horn_ = button;
    button->pointer_down();
}

void ButtonShortcuts::release_horn() {
    // The up goes to the button that got the down, even if another horn button is on top by now;
    // if the held one is gone, only the reference is cleared.
    if (Button* button = horn_.get()) button->pointer_up();
    horn_.reset();
}

Id ButtonShortcuts::held() const {
    const Button* button = horn_.get();
    return button != nullptr ? button->id() : Id{};
}

}  // namespace bw
