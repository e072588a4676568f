/*
 * Builds one engine log line that names the object by path; changes no value.
 */
#include "platform/physics/Refusal.h"

#include "platform/core/Engine.h"

#include <string>

namespace bw {

void log_refusal(const Object& object, std::string_view what) {
    object.engine().log("physics: refused " + std::string(what) + " for " + object.path() + ", kept the previous value");
}

}  // namespace bw
