/*
 * Compares and prints a button's binding through its target handle, allowing for a target that is
 * already gone.
 */
#include "platform/ui/ButtonHandler.h"

#include "platform/core/Behaviour.h"

namespace bw {

bool ButtonHandler::matches(std::string_view class_name, std::string_view handler, std::optional<int> argument) const {
    const Behaviour* behaviour = target.get();
    // An empty `argument` matches only a handler without one; a handler set to 0 is a different
    // binding.
    return behaviour != nullptr && behaviour->script_type().name == class_name && method == handler && arg == argument;
}

std::string ButtonHandler::describe() const {
    const Behaviour* behaviour = target.get();
    std::string text = (behaviour != nullptr ? behaviour->script_type().name : std::string("?")) + "." + method;
    if (arg) text += "(" + std::to_string(*arg) + ")";
    return text;
}

}  // namespace bw
