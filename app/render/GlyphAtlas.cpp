/*
 * Packs glyph bitmaps into one square picture from left to right in shelves, each new shelf
 * starting below the tallest glyph of the one before. A lookup rasterises a missing glyph, caches
 * its place and widens the range of changed rows, which the caller then takes for uploading. When
 * room runs out the lookup fails and sets a flag, and the next frame's start wipes picture and
 * cache together. Places handed out before a wipe no longer hold, so they must not be kept across
 * frames.
 */
#include "app/render/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bw {

namespace {
constexpr int padding = 1;

// The size fills the low 16 bits, so sizes from 0 to 65535 never collide: 'A' (65) at 16 px gives
// 65 * 65536 + 16 = 4259856.
std::uint64_t key(char32_t codepoint, int pixel_size) {
    return (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixel_size);
}
}  // namespace

// stb_truetype keeps a pointer into the bytes, so data must stay unchanged for as long as info is
// used.
struct GlyphAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

GlyphAtlas::GlyphAtlas(const std::filesystem::path& font)
    : font_(std::make_unique<Font>()), pixels_(static_cast<std::size_t>(side) * side, 0) {
    std::ifstream in(font, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font " + font.string());
    font_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (stbtt_InitFont(&font_->info, font_->data.data(), stbtt_GetFontOffsetForIndex(font_->data.data(), 0)) == 0) {
        throw std::runtime_error("the font " + font.string() + " is not a TrueType font");
    }
    // One white texel at the corner, for anything drawn solid from the same picture.
    pixels_[0] = 255;
}

GlyphAtlas::~GlyphAtlas() = default;

float GlyphAtlas::scale(int pixel_size) const {
    return stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(pixel_size));
}

GlyphAtlas::Metrics GlyphAtlas::metrics(int pixel_size) const {
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
    const float s = scale(pixel_size);
    // A descent below the baseline is negative, so subtracting it adds: 1900, -500 and 0 at a
    // scale of 0.01 give 19 and 24.
    return {std::round(static_cast<float>(ascent) * s), std::round(static_cast<float>(ascent - descent + gap) * s)};
}

float GlyphAtlas::advance(char32_t codepoint, char32_t next, int pixel_size) const {
    int advance_width = 0;
    int bearing = 0;
    const auto c = static_cast<int>(codepoint);
    stbtt_GetCodepointHMetrics(&font_->info, c, &advance_width, &bearing);
    int kern = 0;
    if (next != 0) kern = stbtt_GetCodepointKernAdvance(&font_->info, c, static_cast<int>(next));
    return static_cast<float>(advance_width + kern) * scale(pixel_size);
}

float GlyphAtlas::width(std::u32string_view line, int pixel_size) const {
    float total = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        total += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, pixel_size);
    }
    return total;
}

std::optional<GlyphAtlas::Glyph> GlyphAtlas::glyph(char32_t codepoint, int pixel_size) {
    if (const auto found = glyphs_.find(key(codepoint, pixel_size)); found != glyphs_.end()) return found->second;
    return rasterise(codepoint, pixel_size);
}

std::optional<GlyphAtlas::Glyph> GlyphAtlas::rasterise(char32_t codepoint, int pixel_size) {
    const float s = scale(pixel_size);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(&font_->info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (pen_.x + w + padding > side) {
        pen_ = {1, pen_.y + shelf_height_ + padding};
        shelf_height_ = 0;
    }
    if (w >= side - 2 || pen_.y + h + padding > side) {
        // The flag takes effect only at begin_frame, so glyphs already placed stay valid for the
        // rest of this frame.
        full_ = true;
        return std::nullopt;
    }
    std::uint8_t* at = pixels_.data() + static_cast<std::size_t>(pen_.y) * side + pen_.x;
    // A blank such as a space has no bitmap but is cached all the same, which saves measuring it
    // again.
    if (w > 0 && h > 0) stbtt_MakeCodepointBitmap(&font_->info, at, w, h, side, s, s, static_cast<int>(codepoint));
    const float texel = 1.0f / static_cast<float>(side);
    const Glyph glyph{glm::vec2(x0, y0), glm::vec2(w, h), glm::vec2(pen_) * texel, glm::vec2(pen_ + glm::ivec2(w, h)) * texel};
    changed_first_ = std::min(changed_first_, pen_.y);
    changed_end_ = std::max(changed_end_, pen_.y + h);
    pen_.x += w + padding;
    shelf_height_ = std::max(shelf_height_, h);
    glyphs_.emplace(key(codepoint, pixel_size), glyph);
    return glyph;
}

void GlyphAtlas::begin_frame() {
    if (!full_) return;
    full_ = false;
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    pixels_[0] = 255;
    pen_ = {1, 1};
    shelf_height_ = 0;
    changed_first_ = 0;
    changed_end_ = side;
}

std::optional<std::pair<int, int>> GlyphAtlas::take_changed_rows() {
    if (changed_end_ <= changed_first_) return std::nullopt;
    const std::pair<int, int> rows{changed_first_, changed_end_};
    // An inverted range stands for no change, and the next glyph's min and max replace both ends.
    changed_first_ = side;
    changed_end_ = 0;
    return rows;
}

}  // namespace bw
