#include "platform/settings/JsonText.h"

#include <array>
#include <cstdio>
#include <string>

namespace bw {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c >= 0x20 && c <= 0x7e) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

namespace {

// The names the library gives what it expected, the last words of its message when it tells them.
constexpr std::array<std::string_view, 14> expected_names{
    "<uninitialized>", "true literal", "false literal", "null literal", "string literal",
    "number literal",  "'['",          "'{'",           "']'",          "'}'",
    "':'",             "','",          "end of input",  "'[', '{', or a literal",
};

// Where the token the message echoes ends. The token is the file's own and may hold anything,
// "'; expected " too, so only the message's fixed end is looked for.
std::size_t end_of_token(std::string_view what) {
    for (const std::string_view name : expected_names) {
        const std::string end = "'; expected " + std::string(name);
        if (what.ends_with(end)) return what.size() - end.size();
    }
    return what.ends_with('\'') ? what.size() - 1 : what.npos;
}

}  // namespace

std::string printable_text(std::string_view text) {
    if (text.size() <= shown_text_bytes) return escaped(text);
    return escaped(text.substr(0, shown_text_bytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string json_parse_message(std::string_view what) {
    // "[json.exception.parse_error.101] parse error at ...: ... - ...; last read: 'TOKEN'; expected X"
    if (const std::size_t end_of_code = what.find("] "); what.starts_with("[json.") && end_of_code != what.npos) {
        what.remove_prefix(end_of_code + 2);
    }
    constexpr std::string_view token_start = "last read: '";
    const std::size_t start = what.find(token_start);
    if (start == what.npos) return escaped(what);
    const std::size_t token = start + token_start.size();
    const std::size_t token_end = end_of_token(what);
    if (token_end == what.npos || token_end < token) return escaped(what);
    return escaped(what.substr(0, token)) + printable_text(what.substr(token, token_end - token)) +
           escaped(what.substr(token_end));
}

}  // namespace bw
