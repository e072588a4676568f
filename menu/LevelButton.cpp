/*
 * Unlocks a level button after checking for a button component and at least three children, so a
 * refusal changes nothing.
 */
#include "menu/LevelButton.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace busway {

bool open_level_button(bw::Object& button) {
    bw::Button* press = button.get<bw::Button>();
    if (press == nullptr || button.child_count() <= lock_child) return false;
    press->set_enabled(true);
    button.child(lock_child).set_active(false);
    return true;
}

}  // namespace busway
