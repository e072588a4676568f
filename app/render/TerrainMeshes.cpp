/*
 * Builds triangle meshes from height grids and keeps them on the GPU for as long as their patches
 * are drawn. `draw` finds or creates the patch's entry, picks a level of detail from the eye's
 * distance, and builds that level's mesh the first time it is needed. `forget_unused` relies on
 * the marks `draw` leaves, so it belongs after all the draws of a frame, the map's included;
 * called between them, it could drop meshes that are still wanted.
 */
#include "app/render/TerrainMeshes.h"

#include "platform/render/TerrainSurface.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr glm::vec3 mud{0.40f, 0.35f, 0.26f};
constexpr glm::vec3 bare{0.47f, 0.44f, 0.34f};
/// m from the eye within which a patch is drawn through all its points, every second one and every
/// fourth one; beyond, through every eighth, where a patch is a few pixels across.
constexpr float near_detail = 90.0f;
constexpr float far_detail = 200.0f;
constexpr float farthest_detail = 320.0f;

float smoothstep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::vec3 ground_colour(const TerrainSurface& surface, float height, glm::vec3 normal) {
    // Valleys a shade darker than the grass along the roads, the tops lighter and a little yellower.
    const float up = std::clamp(height / std::max(surface.highest, 1.0f), 0.0f, 1.0f);
    glm::vec3 colour = surface.colour * (0.9f + 0.3f * up) + glm::vec3(0.05f, 0.04f, 0.0f) * up;
    // The measure is 1 minus the normal's y: bare earth starts to show at slopes of about 35
    // degrees (0.18) and has taken over at 60 degrees (0.5).
    colour = glm::mix(colour, bare, smoothstep(0.18f, 0.5f, 1.0f - normal.y));
    // The limits run downward on purpose: both differences in `smoothstep` turn negative and their
    // quotient stays in order. Mud is 0 at a height of -0.1, half at -0.45 and full from -0.8
    // down.
    return glm::mix(colour, mud, smoothstep(-0.1f, -0.8f, height));
}
}  // namespace

MeshData terrain_mesh(const TerrainSurface& surface, int step) {
    MeshData mesh;
    const int columns = surface.columns;
    const int rows = surface.rows;
    // A grid without a single cell, or one whose height count does not match its size, gives an
    // empty mesh; the indexing below relies on this check.
    if (columns < 2 || rows < 2 || step < 1 ||
        surface.heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        return mesh;
    }
    const auto height = [&](int c, int r) {
        c = std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        return surface.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                               static_cast<std::size_t>(c)];
    };
    const auto samples = [step](int count) {
        std::vector<int> at;
        for (int i = 0; i < count; i += step) at.push_back(i);
        // The last point is kept even when the step misses it, so the patch always reaches its
        // full size: 10 points at step 4 give 0, 4, 8 and 9.
        if (at.back() != count - 1) at.push_back(count - 1);
        return at;
    };
    const std::vector<int> cs = samples(columns);
    const std::vector<int> rs = samples(rows);
    // The slope is measured between direct grid neighbours whatever the step, so a point has the
    // same normal and colour at every level of detail.
    const auto vertex = [&](int c, int r) {
        const float h = height(c, r);
        // Across the patch's edges the slope is taken one-sided; neighbours agree closely enough.
        const float dx = (height(c + 1, r) - height(c - 1, r)) /
                         (static_cast<float>(std::min(c + 1, columns - 1) - std::max(c - 1, 0)) * surface.spacing);
        const float dz = (height(c, r + 1) - height(c, r - 1)) /
                         (static_cast<float>(std::min(r + 1, rows - 1) - std::max(r - 1, 0)) * surface.spacing);
        const glm::vec3 normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
        Vertex v;
        v.position = {static_cast<float>(c) * surface.spacing, h, static_cast<float>(r) * surface.spacing};
        v.normal = normal;
        // Alpha 0 tells the scene's vertex shader to ignore the instance's tint.
        v.colour = glm::vec4(ground_colour(surface, h, normal), 0.0f);
        mesh.vertices.push_back(v);
    };
    for (const int r : rs) {
        for (const int c : cs) vertex(c, r);
    }
    const auto width = static_cast<std::uint32_t>(cs.size());
    const auto at = [&](std::size_t c, std::size_t r) { return static_cast<std::uint32_t>(r * width + c); };
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (std::size_t r = 0; r + 1 < rs.size(); ++r) {
        for (std::size_t c = 0; c + 1 < cs.size(); ++c) {
            // Both triangles run counter-clockwise seen from above, so their front faces point up.
            triangle(at(c, r), at(c, r + 1), at(c + 1, r));
            triangle(at(c + 1, r), at(c, r + 1), at(c + 1, r + 1));
        }
    }
    // The skirt reaches as far down as a coarser neighbour's edge can stand below this one's.
    const float drop = 1.0f + 0.5f * surface.spacing * static_cast<float>(step);
    // Hangs a strip below the edge, its lower vertices copying the upper ones' normal and colour
    // so that it blends with the ground. With 2 m spacing and step 4 the drop is 5 m.
    const auto skirt = [&](const std::vector<std::uint32_t>& edge) {
        for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
            // Copied rather than referenced, because `low` appends to the same vector and may move
            // its storage.
            const Vertex a = mesh.vertices[edge[i]];
            const Vertex b = mesh.vertices[edge[i + 1]];
            const auto low = [&](const Vertex& top) {
                Vertex v = top;
                v.position.y -= drop;
                mesh.vertices.push_back(v);
                return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
            };
            const std::uint32_t a_low = low(a);
            const std::uint32_t b_low = low(b);
            triangle(edge[i], a_low, edge[i + 1]);
            triangle(edge[i + 1], a_low, b_low);
            // The same two triangles wound the other way, so the strip survives back-face culling
            // from either side.
            triangle(edge[i], edge[i + 1], a_low);
            triangle(edge[i + 1], b_low, a_low);
        }
    };
    std::vector<std::uint32_t> south, north, west, east;
    for (std::size_t c = 0; c < cs.size(); ++c) {
        south.push_back(at(c, 0));
        north.push_back(at(c, rs.size() - 1));
    }
    for (std::size_t r = 0; r < rs.size(); ++r) {
        west.push_back(at(0, r));
        east.push_back(at(cs.size() - 1, r));
    }
    for (const auto* edge : {&south, &north, &west, &east}) skirt(*edge);
    return mesh;
}

TerrainMeshes::Entry& TerrainMeshes::entry_for(const TerrainSurface& surface) {
    // The address alone is not enough, since a new patch can be allocated where an old one stood.
    // The heights are compared last, after the cheap fields have had a chance to differ.
    const auto same = [&](const Entry& e) {
        return e.surface == &surface && e.columns == surface.columns && e.spacing == surface.spacing &&
               e.colour == surface.colour && e.highest == surface.highest && e.heights == surface.heights;
    };
    if (auto found = std::find_if(entries_.begin(), entries_.end(), same); found != entries_.end()) return *found;
    // A patch drawn before with other data, or a new patch where a gone one stood, starts afresh.
    std::erase_if(entries_, [&](const Entry& e) { return e.surface == &surface; });
    // The reference stays valid only until the next call, which may erase entries or grow the
    // vector.
    Entry& entry = entries_.emplace_back();
    entry.surface = &surface;
    entry.heights = surface.heights;
    entry.columns = surface.columns;
    entry.spacing = surface.spacing;
    entry.colour = surface.colour;
    entry.highest = surface.highest;
    return entry;
}

void TerrainMeshes::draw(const std::vector<SurfaceDraw>& surfaces, glm::vec3 eye, float detail, RenderStats& stats) {
    for (const SurfaceDraw& draw : surfaces) {
        const TerrainSurface& surface = *draw.surface;
        Entry& entry = entry_for(surface);
        entry.used = true;
        // How far the eye is from the patch's square, across the ground.
        const glm::vec2 low(draw.model[3].x, draw.model[3].z);
        // The patch is taken to extend from the model's translation along +X and +Z, so a rotation
        // or scale in the matrix would not be reflected in the distance.
        const glm::vec2 high = low + glm::vec2(static_cast<float>(surface.columns - 1),
                                               static_cast<float>(surface.rows - 1)) * surface.spacing;
        const glm::vec2 flat(eye.x, eye.z);
        const float away = glm::distance(flat, glm::clamp(flat, low, high));
        // A map (detail 0) keeps every fourth point: seen from above, eighths would show as blocks.
        const std::size_t level = away < near_detail * detail                       ? 0
                                  : away < far_detail * detail                      ? 1
                                  : detail <= 0.0f || away < farthest_detail * detail ? 2
                                                                                      : 3;
        std::unique_ptr<GpuMesh>& mesh = entry.meshes[level];
        // The level doubles as a power of two: at detail 1, a patch 150 m away gets level 1 and so
        // every second point.
        if (!mesh) mesh = std::make_unique<GpuMesh>(terrain_mesh(surface, 1 << level));
        const Instance instance{draw.model, glm::vec4(1.0f), {static_cast<float>(Material::grass), 0.0f, 0.0f, 0.0f}};
        mesh->draw({instance}, stats);
    }
}

void TerrainMeshes::forget_unused() {
    std::erase_if(entries_, [](const Entry& e) { return !e.used; });
    // Clearing the marks starts the next round; a patch must be drawn again before the following
    // call to be kept.
    for (Entry& entry : entries_) entry.used = false;
}

}  // namespace bw
