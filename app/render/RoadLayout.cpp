/*
 * Works out where roads cross and lays lines, crossings and pavements on the stretches between.
 * For each road, covered finds the spans taken up by other roads, complement turns them into the
 * open stretches, and road_parts places flat boxes along these. Carriageway and pavement use
 * separate spans, because pavements must also leave room for each other at corners. Distances
 * along a road are metres from its start, which relies on unit-length directions.
 */
#include "app/render/RoadLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
// About 5.7 degrees: roads closer to parallel than this are not treated as crossing, which also
// keeps the divisions by the sine bounded.
constexpr float parallel_sine = 0.1f;
constexpr float shortest_piece = 0.5f;
constexpr float line_width = 0.15f;
constexpr float edge_inset = 0.35f;
constexpr float crossing_gap = 0.5f;  ///< m between a crossing and the junction
constexpr float kerb_height = 0.15f;
constexpr glm::vec4 line_white{0.93f, 0.93f, 0.90f, 1.0f};
constexpr glm::vec4 pavement_grey{0.62f, 0.61f, 0.58f, 1.0f};

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Sorting by start lets one pass compare each span with the last one kept. The max matters when a
// span lies inside the previous one: 0..10, 2..5 and 10..12 become 0..12.
std::vector<RoadSpan> merged(std::vector<RoadSpan> spans) {
    std::sort(spans.begin(), spans.end(), [](const RoadSpan& a, const RoadSpan& b) { return a.from < b.from; });
    std::vector<RoadSpan> out;
    for (const RoadSpan& span : spans) {
        if (!out.empty() && span.from <= out.back().to) out.back().to = std::max(out.back().to, span.to);
        else out.push_back(span);
    }
    return out;
}
}  // namespace

// The order of the roads matters: where two cross, the lower index keeps its pavements up to the
// corner.
RoadLayout::RoadLayout(std::vector<Road> roads) : roads_(std::move(roads)) {}

std::vector<RoadSpan> RoadLayout::covered(std::size_t index, bool for_pavement) const {
    const Road& a = roads_[index];
    std::vector<RoadSpan> spans;
    for (std::size_t j = 0; j < roads_.size(); ++j) {
        if (j == index) continue;
        const Road& b = roads_[j];
        // Solves a.start + t * a.direction = b.start + s * b.direction. With a from (0, 0) along
        // (0, 1) and b from (-50, 40) along (1, 0), the sine is -1, t is 40 and s is 50; a half
        // width of 3 for b then covers 37..43 of a.
        const float sine = cross2(a.direction, b.direction);
        if (std::abs(sine) < parallel_sine) continue;
        const glm::vec2 gap = b.start - a.start;
        const float t = cross2(gap, b.direction) / sine;  // along a
        const float s = cross2(gap, a.direction) / sine;  // along b
        // The allowance of a's half width lets a road that stops at a's edge, as in a T-junction,
        // still count as crossing it.
        if (s < -a.half_width || s > b.length + a.half_width) continue;
        float reach = b.half_width;
        // The later road of a pair leaves the corner squares to the earlier one's pavements.
        if (for_pavement && index > j) reach += pavement_width;
        // A slanting road takes up more of a's length: at 30 degrees the sine is 0.5 and the reach
        // doubles.
        reach /= std::abs(sine);
        if (t + reach < 0.0f || t - reach > a.length) continue;
        spans.push_back({std::max(0.0f, t - reach), std::min(a.length, t + reach)});
    }
    return merged(std::move(spans));
}

// Expects spans sorted and clipped to the road, as covered returns them. A 100 m road covered at
// 37..43 gives 0..37 and 43..100; with nothing covered the whole road is open. Gaps of 0.5 m or
// less are dropped.
std::vector<RoadSpan> RoadLayout::complement(std::size_t index, std::vector<RoadSpan> covered) const {
    std::vector<RoadSpan> open;
    float at = 0.0f;
    for (const RoadSpan& span : covered) {
        if (span.from - at > shortest_piece) open.push_back({at, span.from});
        at = std::max(at, span.to);
    }
    if (roads_[index].length - at > shortest_piece) open.push_back({at, roads_[index].length});
    return open;
}

std::vector<RoadSpan> RoadLayout::open_spans(std::size_t index) const {
    return complement(index, covered(index, false));
}

std::vector<RoadSpan> RoadLayout::pavement_spans(std::size_t index) const {
    return complement(index, covered(index, true));
}

std::vector<Part> RoadLayout::parts() const {
    std::vector<Part> out;
    for (std::size_t i = 0; i < roads_.size(); ++i) road_parts(i, out);
    return out;
}

void RoadLayout::road_parts(std::size_t index, std::vector<Part>& out) const {
    const Road& road = roads_[index];
    // A turn about Y by this angle carries +Z onto the road's direction, so in `frame` Z runs
    // along the road, X across it and Y up from its surface.
    const float heading = std::atan2(road.direction.x, road.direction.y);
    const glm::mat4 frame = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(road.start.x, road.surface, road.start.y)),
                                        heading, glm::vec3(0, 1, 0));
    const auto strip = [&](float across, float height, float from, float to, float width, float thickness) {
        return glm::scale(glm::translate(frame, glm::vec3(across, height, (from + to) * 0.5f)),
                          glm::vec3(width, thickness, to - from));
    };
    const float lane_edge = road.half_width - edge_inset;
    for (const RoadSpan& span : open_spans(index)) {
        // An open stretch that does not begin at 0 begins where another road ends. Free road ends
        // therefore get no crossing and their lines run to the very end.
        const bool starts_at_junction = span.from > 0.0f;
        const bool ends_at_junction = span.to < road.length;
        // Lines stop 1 m short of the crossing. A stretch no longer than this gets no crossing
        // either.
        const float lead = crossing_gap + crossing_depth + 1.0f;
        const float from = span.from + (starts_at_junction ? lead : 0.0f);
        const float to = span.to - (ends_at_junction ? lead : 0.0f);
        if (to - from > shortest_piece) {
            // Centred 0.01 above the surface and 0.01 thick, the paint spans 0.005 to 0.015, clear
            // of the road so the two do not flicker.
            out.push_back({MeshId::box, strip(0.0f, 0.01f, from, to, line_width, 0.01f), line_white, Material::road_line,
                           0.0f, false});
            for (const float side : {-1.0f, 1.0f}) {
                out.push_back({MeshId::box, strip(side * lane_edge, 0.01f, from, to, line_width, 0.01f), line_white,
                               Material::solid_line, 0.0f, false});
            }
        }
        const float crossing_width = 2.0f * lane_edge;
        if (starts_at_junction && span.length() > lead) {
            const float near = span.from + crossing_gap;
            out.push_back({MeshId::box, strip(0.0f, 0.01f, near, near + crossing_depth, crossing_width, 0.01f),
                           line_white, Material::zebra, 0.0f, false});
        }
        if (ends_at_junction && span.length() > lead) {
            const float near = span.to - crossing_gap;
            out.push_back({MeshId::box, strip(0.0f, 0.01f, near - crossing_depth, near, crossing_width, 0.01f),
                           line_white, Material::zebra, 0.0f, false});
        }
    }
    for (const RoadSpan& span : pavement_spans(index)) {
        for (const float side : {-1.0f, 1.0f}) {
            // Puts the pavement's inner edge exactly on the road's edge.
            const float across = side * (road.half_width + pavement_width * 0.5f);
            // Sunk by 0.01, so the slab spans -0.01 to 0.14 about the road surface and no gap
            // shows beneath it.
            out.push_back({MeshId::box, strip(across, kerb_height * 0.5f - 0.01f, span.from, span.to, pavement_width,
                                              kerb_height),
                           pavement_grey, Material::pavement, 0.0f, false});
        }
    }
}

}  // namespace bw
