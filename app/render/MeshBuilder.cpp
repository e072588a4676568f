/*
 * Appends primitive solids to one growing vertex and index list. Each solid is described about the
 * origin, one unit tall, and its place matrix sets size, turn and position as the vertices are
 * added. Flat faces go through the quad and fan helpers, while spheres and the sides of cones
 * write their own indices. Triangles run counter-clockwise seen from outside, as long as the
 * matrix does not mirror.
 */
#include "app/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <utility>

namespace bw {

namespace {
// Doubling both numbers finds the middle of a side: point 1 of 16 is at 22.5 degrees, halfway
// along the first side of 8.
glm::vec2 ring_point(int i, int segments) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return {std::cos(angle), std::sin(angle)};
}
}  // namespace

std::uint32_t MeshBuilder::add_vertex(const glm::mat4& place, glm::vec3 position, glm::vec3 normal) {
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling; a
    // matrix with a zero scale has no inverse and must not be passed.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(place)));
    mesh_.vertices.push_back(
        Vertex{glm::vec3(place * glm::vec4(position, 1.0f)), glm::normalize(normal_matrix * normal), colour_});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

// The corners must go round counter-clockwise as seen from the side the normal points to; they
// split into abc and acd. Each face gets vertices of its own, so box edges stay sharp.
void MeshBuilder::quad(const glm::mat4& place, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const std::uint32_t ia = add_vertex(place, a, normal);
    const std::uint32_t ib = add_vertex(place, b, normal);
    const std::uint32_t ic = add_vertex(place, c, normal);
    const std::uint32_t id = add_vertex(place, d, normal);
    mesh_.indices.insert(mesh_.indices.end(), {ia, ib, ic, ia, ic, id});
}

void MeshBuilder::fan(const glm::mat4& place, const std::vector<glm::vec3>& ring, glm::vec3 centre, glm::vec3 normal) {
    const std::uint32_t middle = add_vertex(place, centre, normal);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const glm::vec3& p : ring) add_vertex(place, p, normal);
    const auto count = static_cast<std::uint32_t>(ring.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        mesh_.indices.insert(mesh_.indices.end(), {middle, first + i, first + (i + 1) % count});
    }
}

void MeshBuilder::box(const glm::mat4& place) {
    const float h = 0.5f;
    quad(place, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    quad(place, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    quad(place, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    quad(place, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    quad(place, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(place, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
}

void MeshBuilder::cylinder(const glm::mat4& place, int segments) {
    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 a = ring_point(i, segments) * 0.5f;
        const glm::vec2 b = ring_point(i + 1, segments) * 0.5f;
        const glm::vec2 mid = ring_point(2 * i + 1, 2 * segments);
        quad(place, {a.x, -0.5f, a.y}, {a.x, 0.5f, a.y}, {b.x, 0.5f, b.y}, {b.x, -0.5f, b.y}, {mid.x, 0, mid.y});
        top.push_back({a.x, 0.5f, a.y});
        bottom.push_back({a.x, -0.5f, a.y});
    }
    // Rising angles run from +X to +Z, which is counter-clockwise seen from below, so the top ring
    // has to be reversed to face up.
    std::reverse(top.begin(), top.end());
    fan(place, top, {0, 0.5f, 0}, {0, 1, 0});
    fan(place, bottom, {0, -0.5f, 0}, {0, -1, 0});
}

void MeshBuilder::cone(const glm::mat4& place, int segments) {
    const float slope = 0.5f;  // radius over height, for the side normals
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 a = ring_point(i, segments);
        const glm::vec2 b = ring_point(i + 1, segments);
        const glm::vec2 mid = ring_point(2 * i + 1, 2 * segments);
        const glm::vec3 normal = glm::normalize(glm::vec3(mid.x, slope, mid.y));
        // The tip is repeated for every side because each needs its own normal there, while the
        // base normals follow the ring and match the neighbour's, so the side shades round.
        const std::uint32_t apex = add_vertex(place, {0, 0.5f, 0}, normal);
        const std::uint32_t ib = add_vertex(place, {b.x * 0.5f, -0.5f, b.y * 0.5f}, glm::vec3(b.x, slope, b.y));
        const std::uint32_t ia = add_vertex(place, {a.x * 0.5f, -0.5f, a.y * 0.5f}, glm::vec3(a.x, slope, a.y));
        mesh_.indices.insert(mesh_.indices.end(), {apex, ib, ia});
    }
    std::vector<glm::vec3> base;
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 p = ring_point(i, segments) * 0.5f;
        base.push_back({p.x, -0.5f, p.y});
    }
    fan(place, base, {0, -0.5f, 0}, {0, -1, 0});
}

void MeshBuilder::sphere(const glm::mat4& place, int segments, int rings) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first, so the index a + 1 below needs no wrap: 8 segments
        // make rows of 9.
        for (int s = 0; s <= segments; ++s) {
            const glm::vec2 around = ring_point(s, segments);
            const glm::vec3 n{std::sin(polar) * around.x, std::cos(polar), std::sin(polar) * around.y};
            add_vertex(place, n * 0.5f, n);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = first + r * row + s;
            const std::uint32_t b = a + row;
            mesh_.indices.insert(mesh_.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
}

// The outline must run from +X towards +Z, as ring_point does, or the side normals point inwards:
// the edge from (1, 0) to (0, 1) gives the direction (1, 0, 1). Neighbouring points must differ,
// the last and first included, since a zero edge has no normal. Straight lines from centre to the
// outline must stay inside it, or the caps spill over.
void MeshBuilder::prism(const glm::mat4& place, const std::vector<glm::vec2>& outline, glm::vec2 centre) {
    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        const glm::vec2 edge = b - a;
        const glm::vec3 normal = glm::normalize(glm::vec3(edge.y, 0.0f, -edge.x));
        quad(place, {a.x, -0.5f, a.y}, {a.x, 0.5f, a.y}, {b.x, 0.5f, b.y}, {b.x, -0.5f, b.y}, normal);
        top.push_back({a.x, 0.5f, a.y});
        bottom.push_back({a.x, -0.5f, a.y});
    }
    std::reverse(top.begin(), top.end());
    fan(place, top, {centre.x, 0.5f, centre.y}, {0, 1, 0});
    fan(place, bottom, {centre.x, -0.5f, centre.y}, {0, -1, 0});
}

}  // namespace bw
