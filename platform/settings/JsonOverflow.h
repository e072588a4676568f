#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bw {

/// A number in a JSON text too large for a double (1e999, -1e400), which the JSON library refuses
/// with no more than a byte offset; this says which entry holds it.
struct JsonOverflow {
    /// The entry's path as "levels[3].start[0]": keys joined by dots, list indices in brackets;
    /// empty when the number is the whole document. Keys are made printable and cut as
    /// printable_text does, and a path nested deep starts with "..." and its innermost steps.
    std::string path;
    /// The number as written in the file, cut as printable_text does.
    std::string number;
};

/// The first number in `text` that overflows a double, or nothing when the text has none before
/// its first other error (or no error at all).
std::optional<JsonOverflow> find_json_overflow(std::string_view text);

}  // namespace bw
