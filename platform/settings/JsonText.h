#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

/// How much of a word from a file a message shows before it is cut.
inline constexpr std::size_t shown_text_bytes = 60;

/// `text` with every byte beyond printable ASCII as \xNN, nothing cut.
std::string escaped(std::string_view text);
/// `text` from a file made safe to show: every byte beyond printable ASCII as \xNN, so that no
/// terminal control sequence reaches the console, and a text longer than `shown_text_bytes` cut and
/// told by its length ("abc... (5000 bytes)").
std::string printable_text(std::string_view text);

/// The JSON library's message about a file it cannot parse, for the player: without its internal
/// code, and with what it echoes of the file made printable and cut.
std::string json_parse_message(std::string_view what);

}  // namespace bw
