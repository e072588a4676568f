#pragma once

#include "app/render/GlyphAtlas.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace bw {

/// Text set to fit a box: the largest pixel size (up to a cap) at which the words, wrapped at the
/// box's width and at line breaks, stand inside the box.
struct TextLayout {
    int pixel_size = 0;
    std::vector<std::u32string> lines;
    std::vector<float> widths;  ///< pixels, one per line
    float ascent = 0.0f;
    float line_height = 0.0f;

    float height() const { return line_height * static_cast<float>(lines.size()); }

    /// The same layout showing only its first `count` code points, each line where it stands in the
    /// whole; a line break counts as the space or newline it took.
    TextLayout first_characters(std::size_t count) const;

    /// Sets `utf8` into `box` (pixels), no larger than `largest` pixels and no smaller than
    /// `smallest` (where the box is too small for that, the text stands out of it).
    static TextLayout fit(const GlyphAtlas& font, std::string_view utf8, glm::vec2 box, int largest,
                          int smallest = least_pixels);
    /// The smallest pixel size a fit goes down to unless told otherwise.
    static constexpr int least_pixels = 6;
    /// Breaks `text` into lines no wider than `width` at spaces (a word wider than that stands alone)
    /// and at every '\n'.
    static std::vector<std::u32string> wrap(const GlyphAtlas& font, const std::u32string& text, int pixel_size,
                                            float width);
};

/// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::u32string decode_utf8(std::string_view text);

}  // namespace bw
