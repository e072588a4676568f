#pragma once

#include <string_view>

namespace bw {

class Object;

/// Logs that a value for `object` was refused before reaching the physics world, which keeps the
/// previous one.
void log_refusal(const Object& object, std::string_view what);

}  // namespace bw
