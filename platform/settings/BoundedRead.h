#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bw {

/// At most `most` bytes of `file`, and one byte more when it holds more, so that a caller can tell
/// a file too large without reading it all; nothing when the file cannot be opened or is a folder.
std::optional<std::string> read_at_most(const std::filesystem::path& file, std::uintmax_t most);

/// Why `file` cannot be read, for a message after "cannot be read": "there is no such file", "it is
/// a folder" or the system's reason ("Permission denied").
std::string why_unreadable(const std::filesystem::path& file);

}  // namespace bw
