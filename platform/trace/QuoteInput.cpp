#include "platform/trace/QuoteInput.h"

#include <nlohmann/json.hpp>

namespace bw {

namespace {

constexpr std::size_t shown_bytes = 60;

// Escaping everything beyond ASCII keeps terminal control sequences out of the console, including
// the ones a valid UTF-8 character can carry; a byte that is not UTF-8 becomes U+FFFD. JSON leaves
// DEL as it is, the one control character within ASCII.
std::string as_json(std::string_view text) {
    std::string quoted = nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    for (std::size_t at = quoted.find('\x7f'); at != std::string::npos; at = quoted.find('\x7f', at)) {
        quoted.replace(at, 1, "\\u007f");
    }
    return quoted;
}

// The cut backs off to the start of a UTF-8 character, so the shown part never ends in half of one.
std::size_t cut_point(std::string_view text) {
    std::size_t end = shown_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

std::string quote_input(std::string_view text) {
    if (text.size() <= shown_bytes) return as_json(text);
    return as_json(text.substr(0, cut_point(text))) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace bw
