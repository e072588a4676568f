#pragma once

#include "platform/core/Ref.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace bw {
class Engine;
}

namespace busway {

/// Reports each missing scene reference of a script once in the engine log, so that a faulty scene
/// is named without flooding the log every frame, and the script skips the step instead of failing.
class MissingLinks {
public:
    /// The target of `ref`, or nullptr after one log line naming `what` ("Player.refill").
    template <class T>
    T* get(bw::Engine& engine, const bw::Ref<T>& ref, std::string_view what) {
        T* target = ref.get();
        if (target == nullptr) report(engine, std::string(what) + " is not bound; skipped");
        return target;
    }
    /// Logs `text` unless it was logged before.
    void report(bw::Engine& engine, const std::string& text);

private:
    std::set<std::string, std::less<>> reported_;
};

}  // namespace busway
