/*
 * Reads a file up to a size limit and, separately, finds a reason to show when reading failed. The
 * reason comes from examining the file afresh, so it may have changed in between.
 */
#include "platform/settings/BoundedRead.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace bw {

std::optional<std::string> read_at_most(const std::filesystem::path& file, std::uintmax_t most) {
    // A folder opens as a stream on Linux and reads as nothing: it is no file to read.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    while (in && text.size() <= most) {
        // With a limit of 100000 the reads ask for 65536 and then 34465 bytes, ending at 100001:
        // the extra byte tells the caller the file is too large.
        const std::uintmax_t wanted = std::min<std::uintmax_t>(chunk.size(), most + 1 - text.size());
        in.read(chunk.data(), static_cast<std::streamsize>(wanted));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

std::string why_unreadable(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return "there is no such file";
    if (status.type() == std::filesystem::file_type::directory) return "it is a folder";
    // Cleared so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    const std::ifstream in(file, std::ios::binary);
    if (in) return "it went while it was read";
    return errno != 0 ? std::strerror(errno) : error ? error.message() : "the system gave no reason";
}

}  // namespace bw
