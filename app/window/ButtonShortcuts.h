#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

#include <span>
#include <string_view>

namespace bw {

class Button;
class Engine;

/// A script handler that a button may be bound to.
struct HandlerName {
    std::string_view class_name;
    std::string_view method;
};

/// Keys and controller buttons that act through the scene's own buttons, so that they do exactly
/// what a finger on the screen would, and only while such a button is shown: back (Escape, a
/// controller's B) presses the first shown button of the back handlers, in order of precedence; the
/// horn is held like its on-screen button; the door and the bus's reset are pressed like their buttons.
class ButtonShortcuts {
public:
    /// Back, in order: close the innermost panel first, then resume, then pause.
    static std::span<const HandlerName> back_handlers();
    static constexpr HandlerName horn{"GameManager_ZR", "OnHornPointerDown1"};
    static constexpr HandlerName door{"GameManager_ZR", "OnBusDoorButton"};
    static constexpr HandlerName reset{"VehicleRecovery", "OnResetButton"};

    /// Presses (down, up, click) the first usable button bound to one of `handlers`; false if none.
    static bool press_first(Engine& engine, std::span<const HandlerName> handlers);

    /// Holds the horn's button down, as a finger would, until `release_horn`.
    void hold_horn(Engine& engine);
    void release_horn();
    /// The button held by `hold_horn`, for drawing it pressed; empty when none.
    Id held() const;

private:
    Ref<Button> horn_;
};

}  // namespace bw
