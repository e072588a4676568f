#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

#include <glm/glm.hpp>

#include <vector>

namespace bw {

class Button;
class Engine;

/// The button a controller's D-pad has picked among the shown buttons that react to a click (the
/// held driving buttons are driven by the sticks instead), pressed with A. A button that a panel or
/// its dim covers cannot be picked or pressed, as no finger reaches it.
class GamepadFocus {
public:
    /// Picks the nearest clickable button that way of the current one (the one nearest the
    /// screen's middle when nothing is picked yet). `direction` is on the layout screen, y up.
    void move(Engine& engine, glm::vec2 direction);
    /// Presses the picked button; false when nothing usable and uncovered is picked.
    bool press();
    /// The picked button while it is still usable and uncovered, else an empty id.
    Id focused() const;

    /// The buttons a controller can pick (usable, uncovered), in tree order.
    static std::vector<Button*> candidates(const Engine& engine);

private:
    Ref<Button> focus_;
};

}  // namespace bw
