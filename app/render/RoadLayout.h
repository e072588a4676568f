#pragma once

#include "app/render/DrawList.h"

#include <glm/glm.hpp>

#include <vector>

namespace bw {

/// A stretch along a road, in metres from its start.
struct RoadSpan {
    float from = 0.0f;
    float to = 0.0f;

    float length() const { return to - from; }
    friend bool operator==(const RoadSpan&, const RoadSpan&) = default;
};

/// The street furniture that follows from where roads meet: lane markings that stop at crossings,
/// pavements along both sides that meet at the corners without overlapping, and zebra crossings in
/// front of each junction. Roads are flat strips seen from above.
class RoadLayout {
public:
    static constexpr float pavement_width = 2.5f;  ///< m beside each edge
    static constexpr float crossing_depth = 3.0f;  ///< m of zebra stripes along the road

    struct Road {
        glm::vec2 start{0.0f};          ///< x, z of one end of the centre line
        glm::vec2 direction{0, 1};      ///< unit, towards the other end
        float length = 0.0f;            ///< m
        float half_width = 5.0f;        ///< m
        float surface = 0.0f;           ///< y of the road's top
    };

    explicit RoadLayout(std::vector<Road> roads);

    /// Stretches of road `index` that no other road covers, in order: where its markings run.
    std::vector<RoadSpan> open_spans(std::size_t index) const;
    /// Stretches of road `index` where its pavements run.
    std::vector<RoadSpan> pavement_spans(std::size_t index) const;
    /// Markings, pavements and crossings of every road.
    std::vector<Part> parts() const;

private:
    /// Covered stretches of `index` (merged, within the road); pavements widen them for the later road.
    std::vector<RoadSpan> covered(std::size_t index, bool for_pavement) const;
    std::vector<RoadSpan> complement(std::size_t index, std::vector<RoadSpan> covered) const;
    void road_parts(std::size_t index, std::vector<Part>& out) const;

    std::vector<Road> roads_;
};

}  // namespace bw
