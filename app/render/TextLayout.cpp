/*
 * Fits UTF-8 text into a box by decoding it once, then wrapping and measuring it at smaller and
 * smaller sizes until it fits or the smallest size is reached. `fit` fills the line widths and
 * font metrics together, so they belong to the same pixel size. `first_characters` cuts a finished
 * layout down for showing text bit by bit.
 */
#include "app/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr float height_share = 0.62f;  ///< of a one-line box's height that the letters take
constexpr float shrink = 0.9f;
constexpr char32_t replacement = 0xFFFD;

int continuation_count(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 3;
    if (lead >= 0xE0) return 2;
    if (lead >= 0xC0) return 1;
    return -1;
}
}  // namespace

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const int extra = continuation_count(lead);
        // Covers a stray continuation byte and a sequence cut off by the end of the text, so the
        // loop below never reads past the end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 further bytes. For
        // C3 A9, 3 shifted by six and joined with 29 hex gives E9, the letter é.
        char32_t code = lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(ok ? code : replacement);
        // After a broken sequence only the lead byte is skipped, so a valid character right behind
        // it is still decoded.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::vector<std::u32string> TextLayout::wrap(const GlyphAtlas& font, const std::u32string& text, int pixel_size,
                                             float width) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The comparison includes the end, so empty text yields one empty line, and so does a trailing
    // line break.
    while (start <= text.size()) {
        const std::size_t stop = std::min(text.find(U'\n', start), text.size());
        const std::u32string paragraph = text.substr(start, stop - start);
        std::u32string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(U' ', at), paragraph.size());
            const std::u32string word = paragraph.substr(at, space - at);
            const std::u32string joined = line.empty() ? word : line + U' ' + word;
            // A word wider than the box is not split; it gets a line of its own and sticks out,
            // which makes `fit` try a smaller size.
            if (!line.empty() && font.width(joined, pixel_size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = stop + 1;
    }
    return lines;
}

TextLayout TextLayout::fit(const GlyphAtlas& font, std::string_view utf8, glm::vec2 box, int largest,
                           int smallest) {
    const std::u32string text = decode_utf8(utf8);
    TextLayout layout;
    const int least = std::min(smallest, largest);
    // A box 40 high starts at 24, if `largest` allows it.
    int size = std::max(least, std::min(largest, static_cast<int>(box.y * height_share)));
    for (;;) {
        layout.lines = wrap(font, text, size, box.x);
        layout.widths.clear();
        float widest = 0.0f;
        for (const std::u32string& line : layout.lines) {
            layout.widths.push_back(font.width(line, size));
            widest = std::max(widest, layout.widths.back());
        }
        const GlyphAtlas::Metrics metrics = font.metrics(size);
        layout.pixel_size = size;
        layout.ascent = metrics.ascent;
        layout.line_height = metrics.line_height;
        // A single line is judged by width alone.
        const bool fits = widest <= box.x && (layout.lines.size() == 1 || layout.height() <= box.y);
        // At the smallest size the layout is returned even if it overflows.
        if (fits || size <= least) return layout;
        size = std::max(least, static_cast<int>(std::floor(static_cast<float>(size) * shrink)));
    }
}

// Widths and size stay those of the full text, so lines do not shift as more of them appears.
TextLayout TextLayout::first_characters(std::size_t count) const {
    TextLayout shown = *this;
    for (std::u32string& line : shown.lines) {
        const std::size_t kept = std::min(count, line.size());
        count -= kept;
        line.resize(kept);
        // The break between lines uses up one character: with "ab" and "cd", a count of 3 shows
        // "ab" and a count of 4 adds "c".
        if (count > 0) --count;
    }
    return shown;
}

}  // namespace bw
