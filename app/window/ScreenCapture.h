#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bw {

/// A picture of the window's framebuffer, top row first, RGB.
struct Picture {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgb;

    /// Reads the bound window framebuffer (the frame just drawn, before it is shown).
    static Picture read_window(glm::ivec2 size);
    /// Writes a PNG; the problem, or an empty text when written.
    std::string save_png(const std::filesystem::path& file) const;
};

/// A file name for a screenshot taken now: busway-YYYYMMDD-HHMMSS-N.png in `folder`.
std::filesystem::path screenshot_name(const std::filesystem::path& folder);

}  // namespace bw
