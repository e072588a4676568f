/*
 * Runs the script methods bound to a button's three events and searches the object tree for
 * buttons by handler or by role. Events go through `run`, which has each method looked up by name
 * at the moment of the call, so a wrong binding shows only when its event fires, as a logged
 * error, and the handlers after it still run. Both searches skip an inactive object together with
 * everything below it.
 */
#include "platform/ui/Button.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace bw {

namespace {

// Words the mismatch as the tail of a sentence that `invoke` opens with the type and method names;
// empty when binding and method agree.
std::string argument_problem(const ButtonHandler& handler, const ScriptType::Method& method) {
    if (method.takes_int && !handler.arg) return " takes an integer argument but the button sets none";
    if (!method.takes_int && handler.arg)
        return " takes no argument but the button sets " + std::to_string(*handler.arg);
    return {};
}

// Returns the problem with the handler, or an empty text once it has been called.
std::string invoke(const ButtonHandler& handler) {
    Behaviour* target = handler.target.get();
    if (target == nullptr) return "the target of " + handler.method + " is gone";
    const ScriptType& type = target->script_type();
    const ScriptType::Method* method = type.find_method(handler.method);
    if (method == nullptr) return type.name + " has no method \"" + handler.method + "\"";
    if (std::string problem = argument_problem(handler, *method); !problem.empty()) {
        return type.name + "." + handler.method + problem;
    }
    // The 0 reaches only methods that take no integer, since `argument_problem` has already turned
    // away a missing argument.
    method->call(*target, handler.arg.value_or(0));
    return {};
}

// Searches depth first, an object's own components before its children, so a parent's button wins
// over one nested in it.
Button* find_in(const Object& object, std::string_view class_name, std::string_view handler, std::optional<int> arg) {
    if (!object.active_in_hierarchy()) return nullptr;
    for (const auto& component : object.components()) {
        auto* button = dynamic_cast<Button*>(component.get());
        if (button != nullptr && button->usable() && button->bound_to(class_name, handler, arg)) return button;
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (Button* found = find_in(object.child(i), class_name, handler, arg)) return found;
    }
    return nullptr;
}

/// Keeps in `top` the last usable button of `role` in tree order under `object`.
void find_last(const Object& object, ButtonRole role, Button*& top) {
    if (!object.active_in_hierarchy()) return;
    for (const auto& component : object.components()) {
        auto* button = dynamic_cast<Button*>(component.get());
        // Each later match overwrites `top`, so what is left after the whole walk is the last
        // match, not the first.
        if (button != nullptr && button->role() == role && button->usable()) top = button;
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) find_last(object.child(i), role, top);
}

}  // namespace

bool Button::usable() const { return interactable_ && is_active_and_enabled(); }

bool Button::click() {
    if (!usable()) return false;
    // Sounded and traced before the handlers run, since one of them may destroy the button and the
    // object whose path is traced.
    if (!on_click_.empty() && click_heard_) {
        engine().trace().emit("sound", {{"path", object().path()}, {"clip", click_clip}});
        engine().listener().play_interface(click_clip);
    }
    return run(on_click_);
}
bool Button::pointer_down() { return run(on_pointer_down_); }
bool Button::pointer_up() { return run(on_pointer_up_); }

bool Button::press() {
    if (!usable()) return false;
    // A handler may destroy the button; the handle notices, `this` would not.
    const Ref<Button> self(this);
    pointer_down();
    // The handle is asked again before each step and each event checks `usable` itself, so a
    // button disabled by its pointer-down handler gets neither pointer-up nor click, yet the press
    // still counts as true.
    if (Button* button = self.get()) button->pointer_up();
    if (Button* button = self.get()) button->click();
    return true;
}

bool Button::run(const std::vector<ButtonHandler>& handlers) {
    if (!usable()) return false;
    // Handlers may change the list or destroy the button, so the event runs on a copy.
    const std::vector<ButtonHandler> snapshot = handlers;
    // Engine and path are taken before the loop: once a handler has destroyed the button, neither
    // could be reached through it for the error message.
    Engine& owner = engine();
    const std::string path = object().path();
    for (const ButtonHandler& handler : snapshot) {
        if (std::string problem = invoke(handler); !problem.empty()) owner.log_error("button " + path + ": " + problem);
    }
    return true;
}

bool Button::bound_to(std::string_view class_name, std::string_view handler, std::optional<int> arg) const {
    const auto matches = [&](const ButtonHandler& h) { return h.matches(class_name, handler, arg); };
    return std::ranges::any_of(on_click_, matches) || std::ranges::any_of(on_pointer_down_, matches) ||
           std::ranges::any_of(on_pointer_up_, matches);
}

Button* Button::on_top(const Engine& engine, ButtonRole role) {
    Button* top = nullptr;
    // Buttons hold `none` until given a role, so without this check a button with no role would be
    // found.
    if (role == ButtonRole::none) return top;
    for (const Object* root : Canvas::drawing_order(engine)) find_last(*root, role, top);
    return top;
}

Button* Button::find_bound(const Engine& engine, std::string_view class_name, std::string_view handler,
                           std::optional<int> arg) {
    // Goes by the engine's root order, not the canvases' sort order, so the button found need not
    // be the one drawn on top.
    for (const auto& root : engine.roots()) {
        if (Button* found = find_in(*root, class_name, handler, arg)) return found;
    }
    return nullptr;
}

}  // namespace bw
