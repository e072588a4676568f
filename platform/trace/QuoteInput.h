#pragma once

#include <string>
#include <string_view>

namespace bw {

/// `text` as a message shows something that came from outside (a command line, a script, a data
/// file): in double quotes, with control characters and every byte beyond ASCII escaped, and cut
/// after its first 60 bytes, followed by its full length in bytes, when it is longer.
std::string quote_input(std::string_view text);

}  // namespace bw
