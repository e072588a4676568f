/*
 * Copies the window's pixels into memory, writes them as a PNG and picks an unused file name.
 * read_window() needs the GL context current and the frame still in the framebuffer.
 */
#include "app/window/ScreenCapture.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bw {

Picture Picture::read_window(glm::ivec2 size) {
    Picture picture;
    picture.size = size;
    const std::size_t row = static_cast<std::size_t>(size.x) * 3;
    std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are packed without padding. With the default alignment of 4, a row 5 pixels wide would
    // take 16 bytes instead of 15 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
    picture.rgb.resize(bottom_up.size());
    for (int y = 0; y < size.y; ++y) {
        // OpenGL returns the bottom row first; for a height of 3, output row 0 comes from row 2.
        const auto from = bottom_up.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(size.y - 1 - y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(row),
                  picture.rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    return picture;
}

std::string Picture::save_png(const std::filesystem::path& file) const {
    std::error_code ec;
    // An error here is not reported by itself; it surfaces when the write fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int ok = stbi_write_png(file.string().c_str(), size.x, size.y, 3, rgb.data(), size.x * 3);
    return ok != 0 ? std::string() : "cannot write the screenshot " + file.string();
}

std::filesystem::path screenshot_name(const std::filesystem::path& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // A second shot within the same second gets -2.
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = folder / ("busway-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(candidate)) return candidate;
    }
}

}  // namespace bw
