/*
 * Keeps flags in a map by name; reading a name never set adds no entry.
 */
#include "platform/audio/Animator.h"

namespace bw {

void Animator::set_bool(std::string_view name, bool value) { flags_.insert_or_assign(std::string(name), value); }

bool Animator::get_bool(std::string_view name) const {
    const auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

}  // namespace bw
