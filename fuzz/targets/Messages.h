#pragma once

#include <string_view>

namespace bw::fuzz {

/// The longest message a refusal may be: a long word of the input is cut, never echoed whole.
inline constexpr std::size_t longest_message = 1024;

/// Requires a message for the player that starts with `prefix` (the file's name, or nothing), holds
/// printable ASCII only (what it echoes of the input is escaped, so no terminal control sequence
/// reaches the console) and is at most `longest_message` bytes after the prefix.
void require_plain_message(std::string_view message, std::string_view prefix);

}  // namespace bw::fuzz
