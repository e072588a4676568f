#pragma once

#include "platform/core/Component.h"
#include "platform/ui/ButtonHandler.h"
#include "platform/ui/ButtonRole.h"

#include <optional>
#include <string_view>
#include <vector>

namespace bw {

/// A pressable widget bound to script methods. It reacts only while its object is active in the
/// hierarchy, the component is enabled and the button is interactable; a locked level button, for
/// one, is a disabled component. Each event runs its handlers in the order they were added.
class Button : public Component {
public:
    /// The clip heard when a button with click handlers is clicked. Driving pedals, steering and
    /// horns act on the finger's touch and release alone, so they stay silent.
    static constexpr const char* click_clip = "button_click";

    /// False greys the button out: it stays visible but ignores the finger.
    bool interactable() const { return interactable_; }
    void set_interactable(bool interactable) { interactable_ = interactable; }
    /// Active in the hierarchy, enabled and interactable.
    bool usable() const;
    /// False when a handler plays its own click (the menu's controller does), so it is heard once.
    bool click_heard() const { return click_heard_; }
    void set_click_heard(bool heard) { click_heard_ = heard; }
    /// What the button stands for, for keys that press it; none unless the scene says so.
    ButtonRole role() const { return role_; }
    void set_role(ButtonRole role) { role_ = role; }

    /// Adds a handler of the click (finger lifted on the button).
    void add_on_click(ButtonHandler handler) { on_click_.push_back(std::move(handler)); }
    /// Adds a handler of the finger touching the button (a held horn, for one).
    void add_on_pointer_down(ButtonHandler handler) { on_pointer_down_.push_back(std::move(handler)); }
    /// Adds a handler of the finger leaving the button.
    void add_on_pointer_up(ButtonHandler handler) { on_pointer_up_.push_back(std::move(handler)); }
    /// The handlers of each event, in the order they run.
    const std::vector<ButtonHandler>& on_click() const { return on_click_; }
    const std::vector<ButtonHandler>& on_pointer_down() const { return on_pointer_down_; }
    const std::vector<ButtonHandler>& on_pointer_up() const { return on_pointer_up_; }

    /// Each runs its handlers when the button is usable; false (and nothing run) otherwise. A
    /// handler whose target is gone, lacks the method or disagrees on the argument logs an error
    /// and is skipped. A click that runs handlers is heard (`click_clip`, through the listener) and
    /// traced as `sound` {path, clip}, unless its click is not to be heard.
    bool click();
    bool pointer_down();
    bool pointer_up();
    /// What a finger does: pointer down, pointer up, click, each only while the button is still
    /// there and usable. False when it was not usable to begin with.
    bool press();

    /// The first usable button, in tree order, with a click, pointer-down or pointer-up handler
    /// bound to `class_name`.`handler` with exactly `arg`; nullptr when there is none.
    static Button* find_bound(const Engine& engine, std::string_view class_name, std::string_view handler,
                              std::optional<int> arg);
    /// The usable button of `role` on top of the others: the last one drawn (the UI draws the
    /// canvases in their sort order, each in tree order, later widgets over earlier ones, as a
    /// finger finds them); nullptr when there is none, and always for `none`, which no key stands for.
    static Button* on_top(const Engine& engine, ButtonRole role);
    /// True when a click, pointer-down or pointer-up handler is bound to `class_name`.`handler`
    /// with exactly `arg`.
    bool bound_to(std::string_view class_name, std::string_view handler, std::optional<int> arg) const;

private:
    bool run(const std::vector<ButtonHandler>& handlers);

    bool interactable_ = true;
    bool click_heard_ = true;
    ButtonRole role_ = ButtonRole::none;
    std::vector<ButtonHandler> on_click_;
    std::vector<ButtonHandler> on_pointer_down_;
    std::vector<ButtonHandler> on_pointer_up_;
};

}  // namespace bw
