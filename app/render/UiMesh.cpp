/*
 * Turns rounded boxes, partial fills, outlines, glyphs and pictures into one list of triangles.
 * The box shapes pass through triangle() to corner(), which stores where a vertex lies in the
 * whole box, so a part cut out of it still carries the whole box's rounding. Glyphs skip that path
 * and bring atlas coordinates instead. Vertices pile up in the order of the calls until clear().
 */
#include "app/render/UiMesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
/// The point where a ray from the box's centre at `angle` (clockwise from up) leaves the box.
glm::vec2 edge_point(const ScreenRect& rect, float angle) {
    const glm::vec2 half = rect.size * 0.5f;
    const glm::vec2 dir{std::sin(angle), std::cos(angle)};
    // The ray leaves at the nearer of the two distances; 1e30 stands for a side it never meets.
    // With half sizes 100 and 50, a ray at 45 degrees gives 141 and 70.7, hence the point (50, 50)
    // from the centre.
    const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return rect.centre() + dir * std::min(tx, ty);
}

/// The angle, clockwise from up, of the box's corner `index` (top-right first).
float corner_angle(const ScreenRect& rect, int index) {
    const glm::vec2 half = rect.size * 0.5f;
    // The angles rise with the index, 0 to 3, and the loop in fill() relies on that. Half sizes
    // 100 and 50 give about 63, 117, 243 and 297 degrees.
    const float a = std::atan2(half.x, half.y);
    const float angles[] = {a, glm::pi<float>() - a, glm::pi<float>() + a, glm::two_pi<float>() - a};
    return angles[index];
}
}  // namespace

UiVertex UiMesh::corner(const ScreenRect& box, glm::vec2 at, glm::vec4 colour, float radius, UiStyle style) const {
    // The radius is cut to half the shorter side: 12 on a box 40 by 10 becomes 5.
    const glm::vec2 half = box.size * 0.5f;
    return UiVertex{at, glm::vec2(0.0f), colour, glm::vec4(at - box.centre(), half),
                    glm::vec2(std::min(radius, std::min(half.x, half.y)), static_cast<float>(style))};
}

void UiMesh::triangle(const ScreenRect& box, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour, float radius,
                      UiStyle style) {
    vertices_.push_back(corner(box, a, colour, radius, style));
    vertices_.push_back(corner(box, b, colour, radius, style));
    vertices_.push_back(corner(box, c, colour, radius, style));
}

void UiMesh::quad(const ScreenRect& box, const ScreenRect& part, glm::vec4 colour, float radius, UiStyle style) {
    const glm::vec2 lo = part.min;
    const glm::vec2 hi = part.max();
    triangle(box, lo, {hi.x, lo.y}, hi, colour, radius, style);
    triangle(box, lo, hi, {lo.x, hi.y}, colour, radius, style);
}

void UiMesh::box(const ScreenRect& rect, glm::vec4 colour, float radius) {
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || colour.a <= 0.0f) return;
    quad(rect, rect, colour, radius, UiStyle::box);
}

void UiMesh::ring(const ScreenRect& rect, glm::vec4 colour, float radius) {
    const ScreenRect grown{rect.min - glm::vec2(3.0f), rect.size + glm::vec2(6.0f)};
    quad(grown, grown, colour, radius + 3.0f, UiStyle::ring);
}

void UiMesh::fill(const ScreenRect& rect, glm::vec4 colour, float radius, FillMethod method, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (method == FillMethod::none || amount >= 1.0f) return box(rect, colour, radius);
    if (amount <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f || colour.a <= 0.0f) return;
    if (method == FillMethod::horizontal) {
        quad(rect, ScreenRect{rect.min, {rect.size.x * amount, rect.size.y}}, colour, radius, UiStyle::box);
        return;
    }
    const float sweep = glm::two_pi<float>() * amount;
    glm::vec2 previous = edge_point(rect, 0.0f);
    // The fan gets a triangle's edge at each corner the sweep has passed, since a straight line
    // past a corner would cut it off. Half of a square passes the corners at 45 and 135 degrees
    // and so takes three triangles.
    for (int i = 0; i < 4 && corner_angle(rect, i) < sweep; ++i) {
        const glm::vec2 next = edge_point(rect, corner_angle(rect, i));
        triangle(rect, rect.centre(), previous, next, colour, radius, UiStyle::box);
        previous = next;
    }
    triangle(rect, rect.centre(), previous, edge_point(rect, sweep), colour, radius, UiStyle::box);
}

void UiMesh::glyph(const ScreenRect& rect, glm::vec2 uv_top_left, glm::vec2 uv_bottom_right, glm::vec4 colour) {
    const glm::vec2 lo = rect.min;
    const glm::vec2 hi = rect.max();
    const auto v = [&](glm::vec2 at, glm::vec2 uv) {
        return UiVertex{at, uv, colour, glm::vec4(0.0f), glm::vec2(0.0f, static_cast<float>(UiStyle::glyph))};
    };
    // Positions grow upward, so the lower vertices take the v of uv_bottom_right; swapping them
    // would turn the glyph upside down.
    const UiVertex bl = v(lo, {uv_top_left.x, uv_bottom_right.y});
    const UiVertex br = v({hi.x, lo.y}, uv_bottom_right);
    const UiVertex tr = v(hi, {uv_bottom_right.x, uv_top_left.y});
    const UiVertex tl = v({lo.x, hi.y}, uv_top_left);
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

void UiMesh::picture(const ScreenRect& rect, float radius) {
    // Remembers where this picture's vertices begin, so the loop leaves earlier ones alone.
    const std::size_t first = vertices_.size();
    quad(rect, rect, glm::vec4(1.0f), radius, UiStyle::picture);
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        vertices_[i].uv = (vertices_[i].position - rect.min) / rect.size;
    }
}

float UiMesh::area() const {
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        const glm::vec2 a = vertices_[i + 1].position - vertices_[i].position;
        const glm::vec2 b = vertices_[i + 2].position - vertices_[i].position;
        // fill() winds its fans clockwise and quad() the other way, so the sign is dropped.
        // Overlapping triangles count twice.
        total += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return total;
}

}  // namespace bw
