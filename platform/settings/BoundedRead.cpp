#include "platform/settings/BoundedRead.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace bw {

std::optional<std::string> read_at_most(const std::filesystem::path& file, std::uintmax_t most) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    while (in && text.size() <= most) {
        const std::uintmax_t wanted = std::min<std::uintmax_t>(chunk.size(), most + 1 - text.size());
        in.read(chunk.data(), static_cast<std::streamsize>(wanted));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

}  // namespace bw
