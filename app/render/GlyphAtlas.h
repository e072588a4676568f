#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bw {

/// A TrueType font rasterised on demand, one glyph per pixel size, into a single-channel picture that
/// the UI samples: text is drawn at the exact size it is shown, so it stays crisp at every scale.
class GlyphAtlas {
public:
    static constexpr int side = 2048;  ///< texels a side of the picture

    struct Glyph {
        glm::vec2 offset{0.0f};  ///< from the pen on the baseline to the bitmap's top-left, y down
        glm::vec2 size{0.0f};    ///< bitmap pixels
        glm::vec2 uv_top_left{0.0f};
        glm::vec2 uv_bottom_right{0.0f};
    };
    struct Metrics {
        float ascent = 0.0f;       ///< pixels above the baseline
        float line_height = 0.0f;  ///< pixels from one baseline to the next
    };

    /// Reads the font; throws std::runtime_error naming the file when it is missing or unreadable.
    explicit GlyphAtlas(const std::filesystem::path& font);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyph of `codepoint` at `pixel_size`, rasterised on first use. Nullopt when the picture has
    /// no room left this frame (it starts afresh at the next `begin_frame`).
    std::optional<Glyph> glyph(char32_t codepoint, int pixel_size);
    /// Pen advance in pixels, kerning with the `next` character included (0 for none).
    float advance(char32_t codepoint, char32_t next, int pixel_size) const;
    Metrics metrics(int pixel_size) const;
    /// Width of one line in pixels.
    float width(std::u32string_view line, int pixel_size) const;

    /// Empties the picture when the last frame ran out of room.
    void begin_frame();
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// The rows changed since the last call, as [first, end), for uploading; nullopt when none.
    std::optional<std::pair<int, int>> take_changed_rows();

private:
    struct Font;
    float scale(int pixel_size) const;
    std::optional<Glyph> rasterise(char32_t codepoint, int pixel_size);

    std::unique_ptr<Font> font_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    glm::ivec2 pen_{1, 1};
    int shelf_height_ = 0;
    bool full_ = false;
    int changed_first_ = 0;  ///< the whole picture is new at first
    int changed_end_ = side;
};

}  // namespace bw
