#include "fuzz/targets/Messages.h"

#include "fuzz/targets/Finding.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace bw::fuzz {

namespace {

bool printable(char c) { return c >= 0x20 && c <= 0x7e; }

// The finding's own text must not carry what it complains of.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 300)) {
        if (printable(c)) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

}  // namespace

void require_plain_message(std::string_view message, std::string_view prefix) {
    require(message.starts_with(prefix),
            "the message does not start with \"" + escaped(prefix) + "\": " + escaped(message));
    require(message.size() - prefix.size() <= longest_message,
            "a message of " + std::to_string(message.size()) + " bytes: " + escaped(message));
    require(std::ranges::all_of(message, printable),
            "the message holds a byte that is not printable ASCII: " + escaped(message));
}

}  // namespace bw::fuzz
