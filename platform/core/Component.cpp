#include "platform/core/Component.h"

#include "platform/core/Engine.h"

#include <cstdio>
#include <cstdlib>

namespace bw {

void fail_stale_ref(const char* what) {
    // Reaching a destroyed object is a bug in the game's code: stop loudly rather than touch freed memory.
    std::fprintf(stderr, "busway: a handle to a destroyed or missing %s was dereferenced\n", what);
    std::abort();
}

Engine& Component::engine() const { return object_->engine(); }
Registry& Component::registry() const { return object_->registry(); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    on_enabled_changed();
}

bool Component::is_active_and_enabled() const { return enabled_ && object_->active_in_hierarchy(); }

}  // namespace bw
