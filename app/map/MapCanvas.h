#pragma once

#include "app/render/GlyphAtlas.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

/// A picture drawn on the CPU, RGBA, 8 bits a channel, its first row at the top: filled shapes with
/// soft edges, lines and text, blended over what is there, and written as a PNG.
class MapCanvas {
public:
    /// `size` in pixels; `font` a TrueType file for the text (throws std::runtime_error without it).
    MapCanvas(glm::ivec2 size, const std::filesystem::path& font);

    /// Width and height, pixels.
    glm::ivec2 size() const { return size_; }
    /// Row by row from the top, four bytes a pixel.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// The colour at a pixel, each channel 0..1.
    glm::vec4 at(glm::ivec2 pixel) const;

    /// Lays `colour` over the whole picture.
    void fill(glm::vec4 colour);
    /// A convex polygon, corners in pixels in either winding.
    void polygon(const std::vector<glm::vec2>& corners, glm::vec4 colour);
    /// A rectangle centred on `centre` with `size` pixels, its length along `along` (a unit vector).
    void box(glm::vec2 centre, glm::vec2 along, glm::vec2 size, glm::vec4 colour);
    /// A filled circle, `radius` pixels.
    void disc(glm::vec2 centre, float radius, glm::vec4 colour);
    /// A line `width` pixels wide with round joins and ends.
    void line(const std::vector<glm::vec2>& points, float width, glm::vec4 colour);
    /// Text with its top-left at `top_left`, `pixel_size` high; returns its width in pixels.
    float text(glm::vec2 top_left, std::string_view text, int pixel_size, glm::vec4 colour);
    /// How wide `text` is drawn at `pixel_size`, pixels.
    float text_width(std::string_view text, int pixel_size) const;

    /// Writes the picture; returns an empty text, or what went wrong.
    std::string save_png(const std::filesystem::path& file) const;

private:
    /// Blends `colour` at `coverage` (0..1) over a pixel inside the picture.
    void blend(int x, int y, glm::vec4 colour, float coverage);
    /// Fills what `distance` (pixels outside the shape, negative inside) marks within a box of pixels.
    template <class Distance>
    void shade(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour, Distance distance);

    glm::ivec2 size_;
    std::vector<std::uint8_t> pixels_;
    GlyphAtlas glyphs_;
};

}  // namespace bw
