#include "fuzz/targets/Messages.h"

#include "fuzz/targets/Finding.h"
#include "platform/settings/JsonText.h"

#include <algorithm>
#include <string>

namespace bw::fuzz {

namespace {

bool printable(char c) { return c >= 0x20 && c <= 0x7e; }

// The finding's own text must not carry what it complains of, nor run on.
std::string shown(std::string_view text) { return escaped(text.substr(0, 300)); }

}  // namespace

void require_plain_message(std::string_view message, std::string_view prefix) {
    require(message.starts_with(prefix),
            "the message does not start with \"" + shown(prefix) + "\": " + shown(message));
    require(message.size() - prefix.size() <= longest_message,
            "a message of " + std::to_string(message.size()) + " bytes: " + shown(message));
    require(std::ranges::all_of(message, printable),
            "the message holds a byte that is not printable ASCII: " + shown(message));
}

}  // namespace bw::fuzz
