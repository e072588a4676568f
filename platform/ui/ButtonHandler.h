#pragma once

#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace bw {

class Behaviour;

/// A button's binding to a script: the behaviour, the declared method's name and the integer
/// argument set on the button (none for a method that takes none).
struct ButtonHandler {
    Ref<Behaviour> target;   ///< the script that handles the event
    std::string method;      ///< a method the script's class declares
    std::optional<int> arg;  ///< set for a method that takes an integer, empty otherwise

    /// True when the target is alive, its class is `class_name` and the method and argument match.
    bool matches(std::string_view class_name, std::string_view handler, std::optional<int> argument) const;
    /// "Class.Method" or "Class.Method(arg)" while the target lives, "?.Method" after, for logs.
    std::string describe() const;
};

}  // namespace bw
