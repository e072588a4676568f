/*
 * Paints filled shapes, lines and text into an RGBA buffer in memory and writes it out as a PNG.
 * Polygons, discs and lines hand a distance function to shade, which walks a bounding box of
 * pixels and turns distance into coverage. Text copies coverage from the glyph atlas instead. All
 * painting ends in blend, which drops pixels outside the picture, so shapes may run past its
 * edges. Later calls cover earlier ones, so the order of drawing is the order of the layers.
 */
#include "app/map/MapCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

// The two bytes 0xC3 0xA9 give one '?': the lead byte adds it, and the continuation byte, whose
// top bits are 10, is dropped. Drawing and measuring both convert here, so they work on the same
// characters.
std::u32string plain_codepoints(std::string_view text) {
    // The map's labels are ASCII: a byte beyond it shows as '?', once for each character it starts.
    std::u32string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) out += static_cast<char32_t>(byte);
        else if ((byte & 0xc0) != 0x80) out += U'?';
    }
    return out;
}

// Clamping t to 0..1 measures to the nearer end for points beyond the segment, which rounds a
// line's ends. When a equals b, t stays 0 and nothing is divided by zero.
float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

}  // namespace

// The picture starts opaque white. Both sides widen to size_t before multiplying, so a large
// picture does not overflow int.
MapCanvas::MapCanvas(glm::ivec2 size, const std::filesystem::path& font)
    : size_(size), pixels_(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4, 255), glyphs_(font) {}

// The pixel must lie inside the picture, since it is turned into an index as it stands.
glm::vec4 MapCanvas::at(glm::ivec2 pixel) const {
    const std::size_t i = (static_cast<std::size_t>(pixel.y) * static_cast<std::size_t>(size_.x) + static_cast<std::size_t>(pixel.x)) * 4;
    return glm::vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void MapCanvas::fill(glm::vec4 colour) {
    for (int y = 0; y < size_.y; ++y) {
        for (int x = 0; x < size_.x; ++x) blend(x, y, colour, 1.0f);
    }
}

// Mixes towards colour by its alpha times coverage: black at half coverage over white gives 127.5,
// stored as 128. Only the product is clamped, so the colour's channels must already be in 0..1.
void MapCanvas::blend(int x, int y, glm::vec4 colour, float coverage) {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return;
    const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) + static_cast<std::size_t>(x)) * 4;
    for (int c = 0; c < 3; ++c) {
        const float under = static_cast<float>(p[c]) / 255.0f;
        p[c] = static_cast<std::uint8_t>(std::lround((under + (colour[c] - under) * a) * 255.0f));
    }
    p[3] = 255;
}

template <class Distance>
void MapCanvas::shade(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour, Distance distance) {
    // The box grows by a pixel so the soft edge is not cut off, then is clipped to the picture. A
    // shape wholly outside leaves an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - 1)));
    const int x1 = std::min(size_.x - 1, static_cast<int>(std::ceil(hi.x + 1)));
    const int y1 = std::min(size_.y - 1, static_cast<int>(std::ceil(hi.y + 1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Half a pixel of soft edge either side of the outline.
            const float d = distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // With d taken at the pixel's centre, -0.5 or less covers it fully, 0 covers half and
            // 0.5 or more nothing.
            blend(x, y, colour, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void MapCanvas::polygon(const std::vector<glm::vec2>& corners, glm::vec4 colour) {
    if (corners.size() < 3) return;
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    float area = 0.0f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        lo = glm::min(lo, corners[i]);
        hi = glm::max(hi, corners[i]);
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area. Corners on one line give about 0, which leaves no winding
    // to choose, so nothing is drawn.
    if (std::abs(area) < 1e-6f) return;
    const float winding = area > 0.0f ? 1.0f : -1.0f;
    shade(lo, hi, colour, [&](glm::vec2 p) {
        // The largest signed distance to the edges' lines decides, which holds only for a convex
        // shape. For corners (0,0), (1,0), (1,1), (0,1) the sum is 2, and the point (0.5,0.5) gets
        // -0.5 from each edge, so it is inside.
        float outside = -1e9f;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const glm::vec2 a = corners[i];
            const glm::vec2 edge = corners[(i + 1) % corners.size()] - a;
            const float length = glm::length(edge);
            // A repeated corner makes an edge with no direction, which would divide by zero.
            if (length <= 0.0f) continue;
            // Positive outside this edge's side of the polygon.
            outside = std::max(outside, -winding * (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / length);
        }
        return outside;
    });
}

// Here size.x runs across and size.y along: along (0,-1) with size (4,10) gives a box 4 wide and
// 10 tall. The corners go round the rectangle in order, as polygon needs.
void MapCanvas::box(glm::vec2 centre, glm::vec2 along, glm::vec2 size, glm::vec4 colour) {
    const glm::vec2 across{along.y, -along.x};
    const glm::vec2 l = along * (size.y / 2);
    const glm::vec2 w = across * (size.x / 2);
    polygon({centre - l - w, centre - l + w, centre + l + w, centre + l - w}, colour);
}

void MapCanvas::disc(glm::vec2 centre, float radius, glm::vec4 colour) {
    shade(centre - radius, centre + radius, colour, [&](glm::vec2 p) { return glm::distance(p, centre) - radius; });
}

void MapCanvas::line(const std::vector<glm::vec2>& points, float width, glm::vec4 colour) {
    // Half the width reaches out from the segment on each side, so the boxes below grow by it too.
    // An empty list draws nothing.
    const float half = width / 2;
    if (points.size() == 1) disc(points[0], half, colour);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 a = points[i - 1];
        const glm::vec2 b = points[i];
        shade(glm::min(a, b) - half, glm::max(a, b) + half, colour, [&](glm::vec2 p) {
            const float d = segment_distance(p, a, b);
            // A pixel nearer the segment before was shaded with it: a translucent line is laid once.
            if (i > 1 && segment_distance(p, points[i - 2], a) <= d) return 1e9f;
            return d - half;
        });
    }
}

float MapCanvas::text_width(std::string_view text, int pixel_size) const {
    return glyphs_.width(plain_codepoints(text), pixel_size);
}

float MapCanvas::text(glm::vec2 top_left, std::string_view text, int pixel_size, glm::vec4 colour) {
    const std::u32string codepoints = plain_codepoints(text);
    const GlyphAtlas::Metrics metrics = glyphs_.metrics(pixel_size);
    glm::vec2 pen{top_left.x, top_left.y + metrics.ascent};
    const std::vector<std::uint8_t>& atlas = glyphs_.pixels();
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const char32_t next = i + 1 < codepoints.size() ? codepoints[i + 1] : 0;
        if (const std::optional<GlyphAtlas::Glyph> glyph = glyphs_.glyph(codepoints[i], pixel_size)) {
            const glm::ivec2 from = glm::ivec2(glm::round(glyph->uv_top_left * static_cast<float>(GlyphAtlas::side)));
            // Only the glyph's origin is rounded; the pen keeps its fraction, so rounding errors
            // do not add up along the text and atlas pixels copy one to one.
            const glm::ivec2 origin = glm::ivec2(glm::round(pen + glyph->offset));
            for (int y = 0; y < static_cast<int>(glyph->size.y); ++y) {
                for (int x = 0; x < static_cast<int>(glyph->size.x); ++x) {
                    const std::uint8_t value =
                        atlas[static_cast<std::size_t>(from.y + y) * GlyphAtlas::side + static_cast<std::size_t>(from.x + x)];
                    blend(origin.x + x, origin.y + y, colour, static_cast<float>(value) / 255.0f);
                }
            }
        }
        // The pen moves even when no glyph came back, so such a character still takes its advance.
        pen.x += glyphs_.advance(codepoints[i], next, pixel_size);
    }
    return pen.x - top_left.x;
}

std::string MapCanvas::save_png(const std::filesystem::path& file) const {
    const int ok = stbi_write_png(file.string().c_str(), size_.x, size_.y, 4, pixels_.data(), size_.x * 4);
    return ok != 0 ? std::string() : "cannot write the picture " + file.string();
}

}  // namespace bw
