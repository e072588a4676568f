#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace bw {

/// The animation state of an object as named boolean flags ("isdoor", "iswalk"), for the scripts
/// that set and read them. Drawing does not read them: it follows the render-state components
/// (platform/render) that the same scripts and the movers write.
class Animator : public Component {
public:
    void set_bool(std::string_view name, bool value);
    /// The flag's value; false for a flag never set.
    bool get_bool(std::string_view name) const;
    /// Every flag ever set, by name.
    const std::map<std::string, bool, std::less<>>& flags() const { return flags_; }

private:
    std::map<std::string, bool, std::less<>> flags_;
};

}  // namespace bw
