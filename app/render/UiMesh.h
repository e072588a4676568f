#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

#include <vector>

namespace bw {

/// How the UI shader fills a triangle.
enum class UiStyle { box = 0, glyph = 1, picture = 2, ring = 3 };

/// One corner of a UI triangle, in window pixels (origin bottom-left).
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};
    glm::vec4 shape{0.0f};  ///< position relative to its box's centre, and the box's half size
    glm::vec2 style{0.0f};  ///< corner radius in pixels, `UiStyle`
};

/// The triangles of the heads-up display for one frame, in drawing order.
class UiMesh {
public:
    /// A rounded box.
    void box(const ScreenRect& rect, glm::vec4 colour, float radius);
    /// The shown part of a box whose image fills `amount` (0..1) by `method`: the part is cut out of
    /// the whole rounded box, so its corners stay where the whole box has them.
    void fill(const ScreenRect& rect, glm::vec4 colour, float radius, FillMethod method, float amount);
    /// A 3-pixel outline of a rounded box.
    void ring(const ScreenRect& rect, glm::vec4 colour, float radius);
    /// A glyph's quad with its atlas corners (`uv_top_left` at the quad's top-left).
    void glyph(const ScreenRect& rect, glm::vec2 uv_top_left, glm::vec2 uv_bottom_right, glm::vec4 colour);
    /// The minimap's picture in a rounded box.
    void picture(const ScreenRect& rect, float radius);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    void clear() { vertices_.clear(); }
    /// The area the triangles cover, in square pixels (for checking fills).
    float area() const;

private:
    UiVertex corner(const ScreenRect& box, glm::vec2 at, glm::vec4 colour, float radius, UiStyle style) const;
    void triangle(const ScreenRect& box, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour, float radius,
                  UiStyle style);
    void quad(const ScreenRect& box, const ScreenRect& part, glm::vec4 colour, float radius, UiStyle style);

    std::vector<UiVertex> vertices_;
};

}  // namespace bw
