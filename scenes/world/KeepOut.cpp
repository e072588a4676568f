/*
 * Records taken ground as thick segments and turned rectangles, and tells whether a new rectangle
 * is free of them. Each shape is stored once, and its entry number is written into every grid cell
 * that its bounding box touches. A test gathers the cells under its own bounding box and runs the
 * exact geometry only on the entries found there.
 */
#include "scenes/world/KeepOut.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace busway {

namespace {

/// m a side of one cell: about the size of a town block, so a lot reads a few cells.
constexpr float cell_size = 64.0f;

// A quarter turn that keeps the length: (1, 0) becomes (0, 1).
glm::vec2 across(glm::vec2 along) { return {-along.y, along.x}; }

std::array<glm::vec2, 4> corners(const GroundRect& r) {
    const glm::vec2 u = r.along * r.half.x;
    const glm::vec2 v = across(r.along) * r.half.y;
    return {r.centre + u + v, r.centre + u - v, r.centre - u - v, r.centre - u + v};
}

void bounds_of(const GroundRect& r, glm::vec2& low, glm::vec2& high) {
    low = glm::vec2(1e9f);
    high = glm::vec2(-1e9f);
    for (const glm::vec2 c : corners(r)) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
}

float point_to_segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // A segment of no length, as add_disc makes, would divide by zero; t = 0 then measures to its
    // single point.
    const float t = length2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

/// Distance from `p` to the box of half sides `half` round the origin; 0 inside.
float point_to_box(glm::vec2 p, glm::vec2 half) {
    const glm::vec2 out = glm::max(glm::abs(p) - half, glm::vec2(0.0f));
    return glm::length(out);
}

/// True when the segment crosses the box of half sides `half` round the origin (slab clipping).
bool segment_crosses_box(glm::vec2 a, glm::vec2 b, glm::vec2 half) {
    float enter = 0.0f;
    float leave = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this pair of sides: the segment lies between them for its whole length or
        // never, and dividing by d would fail.
        if (std::abs(d[axis]) < 1e-8f) {
            if (std::abs(a[axis]) > half[axis]) return false;
            continue;
        }
        // Where the segment, run from 0 to 1, passes the two sides. From (-4, 0) to (4, 0) with
        // half sides (2, 1), x gives 0.25 and 0.75, so the part inside is the middle half.
        float t0 = (-half[axis] - a[axis]) / d[axis];
        float t1 = (half[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

bool segment_meets_rect(glm::vec2 a, glm::vec2 b, float radius, const GroundRect& r) {
    const glm::vec2 v = across(r.along);
    const auto local = [&](glm::vec2 p) { return glm::vec2(glm::dot(p - r.centre, r.along), glm::dot(p - r.centre, v)); };
    const glm::vec2 la = local(a);
    const glm::vec2 lb = local(b);
    if (segment_crosses_box(la, lb, r.half)) return true;
    // With no crossing, the shortest distance between a segment and a box is found at an end of
    // the segment or at a corner of the box, so these six distances are enough.
    float nearest = std::min(point_to_box(la, r.half), point_to_box(lb, r.half));
    for (const glm::vec2 c : {r.half, -r.half, glm::vec2(r.half.x, -r.half.y), glm::vec2(-r.half.x, r.half.y)}) {
        nearest = std::min(nearest, point_to_segment(c, la, lb));
    }
    return nearest < radius;
}

/// Separating axes: the two rectangles' own sides.
bool rects_overlap(const GroundRect& p, const GroundRect& q) {
    const std::array<glm::vec2, 4> pc = corners(p);
    const std::array<glm::vec2, 4> qc = corners(q);
    for (const glm::vec2 axis : {p.along, across(p.along), q.along, across(q.along)}) {
        float p_lo = 1e9f, p_hi = -1e9f, q_lo = 1e9f, q_hi = -1e9f;
        for (const glm::vec2 c : pc) {
            p_lo = std::min(p_lo, glm::dot(c, axis));
            p_hi = std::max(p_hi, glm::dot(c, axis));
        }
        for (const glm::vec2 c : qc) {
            q_lo = std::min(q_lo, glm::dot(c, axis));
            q_hi = std::max(q_hi, glm::dot(c, axis));
        }
        // Rectangles that only touch count as apart, so lots may stand side by side: spans -1 to 1
        // and 1 to 3 leave a gap of zero and pass.
        if (p_hi <= q_lo || q_hi <= p_lo) return false;
    }
    return true;
}

}  // namespace

// Rounded up so that the cells cover the whole ground: 200 m needs 4 columns of 64 m, starting at
// x = -100. A ground of no size still gets one cell, which the clamps in cells_of rely on.
KeepOut::KeepOut(glm::vec2 ground_size)
    : origin_(-ground_size / 2.0f),
      columns_(std::max(1, static_cast<int>(std::ceil(ground_size.x / cell_size)))),
      rows_(std::max(1, static_cast<int>(std::ceil(ground_size.y / cell_size)))),
      cells_(static_cast<std::size_t>(columns_ * rows_)) {}

void KeepOut::add_segment(glm::vec2 a, glm::vec2 b, float radius) {
    segments_.push_back({a, b, radius});
    // The box grows by the radius, or a rectangle near the segment but in the next cell would miss
    // it.
    mark(glm::min(a, b) - glm::vec2(radius), glm::max(a, b) + glm::vec2(radius),
         static_cast<std::uint32_t>(segments_.size() - 1) * 2);
}

void KeepOut::add_rect(const GroundRect& rect) {
    rects_.push_back(rect);
    glm::vec2 low, high;
    bounds_of(rect, low, high);
    mark(low, high, static_cast<std::uint32_t>(rects_.size() - 1) * 2 + 1);
}

bool KeepOut::clear(const GroundRect& rect) const {
    glm::vec2 low, high;
    bounds_of(rect, low, high);
    for (const std::uint32_t cell : cells_of(low, high)) {
        for (const std::uint32_t entry : cells_[cell]) {
            // The lowest bit tells the kind and the rest is the index: 4 is segment 2, 5 is
            // rectangle 2. A shape lying in several cells may be tested more than once, which
            // costs time but does not change the answer.
            if (entry % 2 == 0) {
                const Segment& s = segments_[entry / 2];
                if (segment_meets_rect(s.a, s.b, s.radius, rect)) return false;
            } else if (rects_overlap(rects_[entry / 2], rect)) {
                return false;
            }
        }
    }
    return true;
}

void KeepOut::mark(glm::vec2 low, glm::vec2 high, std::uint32_t entry) {
    for (const std::uint32_t cell : cells_of(low, high)) cells_[cell].push_back(entry);
}

// Places off the ground are clamped into the border cells. Clamping keeps their order, so two
// boxes that overlap still share a cell, even outside the ground. On a 200 m ground x = 30 falls
// in column 2 (130 / 64), and x = -150 in column 0.
std::vector<std::uint32_t> KeepOut::cells_of(glm::vec2 low, glm::vec2 high) const {
    const auto column = [&](float x) { return std::clamp(static_cast<int>((x - origin_.x) / cell_size), 0, columns_ - 1); };
    const auto row = [&](float z) { return std::clamp(static_cast<int>((z - origin_.y) / cell_size), 0, rows_ - 1); };
    std::vector<std::uint32_t> cells;
    for (int c = column(low.x); c <= column(high.x); ++c) {
        for (int r = row(low.y); r <= row(high.y); ++r) cells.push_back(static_cast<std::uint32_t>(r * columns_ + c));
    }
    return cells;
}

}  // namespace busway
