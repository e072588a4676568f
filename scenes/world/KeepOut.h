#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace busway {

/// A rectangle on the ground turned to any heading.
struct GroundRect {
    glm::vec2 centre{0.0f};  ///< x, z, m
    glm::vec2 along{1, 0};   ///< unit (x, z) of its first side
    glm::vec2 half{1.0f};    ///< half its sides along `along` and across it, m
};

/// The places a world has taken (roads, junctions, zones, lots), so that a new lot goes only where
/// nothing stands. Kept in square cells over the ground, so that a test reads only what is near.
class KeepOut {
public:
    /// Room for what stands on a ground of `ground_size` metres centred on the origin.
    explicit KeepOut(glm::vec2 ground_size);

    /// Takes every place nearer than `radius` m to the segment from `a` to `b`.
    void add_segment(glm::vec2 a, glm::vec2 b, float radius);
    /// Takes the disc of `radius` m round `centre`.
    void add_disc(glm::vec2 centre, float radius) { add_segment(centre, centre, radius); }
    void add_rect(const GroundRect& rect);
    /// True when nothing taken overlaps `rect`.
    bool clear(const GroundRect& rect) const;

private:
    struct Segment {
        glm::vec2 a, b;
        float radius;
    };
    void mark(glm::vec2 low, glm::vec2 high, std::uint32_t entry);
    std::vector<std::uint32_t> cells_of(glm::vec2 low, glm::vec2 high) const;

    glm::vec2 origin_;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<std::uint32_t>> cells_;  ///< entries: segments even, rects odd (index * 2 + kind)
    std::vector<Segment> segments_;
    std::vector<GroundRect> rects_;
};

}  // namespace busway
