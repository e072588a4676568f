#include "app/render/TerrainMeshes.h"

#include "platform/render/TerrainSurface.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr glm::vec3 mud{0.40f, 0.35f, 0.26f};
constexpr glm::vec3 bare{0.47f, 0.44f, 0.34f};

float smoothstep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::vec3 ground_colour(const TerrainSurface& surface, float height, glm::vec3 normal) {
    // Valleys a shade darker than the grass along the roads, the tops lighter and a little yellower.
    const float up = std::clamp(height / std::max(surface.highest, 1.0f), 0.0f, 1.0f);
    glm::vec3 colour = surface.colour * (0.9f + 0.3f * up) + glm::vec3(0.05f, 0.04f, 0.0f) * up;
    colour = glm::mix(colour, bare, smoothstep(0.18f, 0.5f, 1.0f - normal.y));
    return glm::mix(colour, mud, smoothstep(-0.1f, -0.8f, height));
}
}  // namespace

MeshData terrain_mesh(const TerrainSurface& surface) {
    MeshData mesh;
    const int columns = surface.columns;
    const int rows = surface.rows;
    if (columns < 2 || rows < 2 || surface.heights.size() != static_cast<std::size_t>(columns) * rows) return mesh;
    const auto height = [&](int c, int r) {
        c = std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        return surface.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                               static_cast<std::size_t>(c)];
    };
    mesh.vertices.reserve(surface.heights.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float h = height(c, r);
            // Across the patch's edges the slope is taken one-sided; neighbours agree closely enough.
            const float dx = (height(c + 1, r) - height(c - 1, r)) / (static_cast<float>(std::min(c + 1, columns - 1) - std::max(c - 1, 0)) * surface.spacing);
            const float dz = (height(c, r + 1) - height(c, r - 1)) / (static_cast<float>(std::min(r + 1, rows - 1) - std::max(r - 1, 0)) * surface.spacing);
            const glm::vec3 normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
            Vertex v;
            v.position = {static_cast<float>(c) * surface.spacing, h, static_cast<float>(r) * surface.spacing};
            v.normal = normal;
            v.colour = glm::vec4(ground_colour(surface, h, normal), 0.0f);
            mesh.vertices.push_back(v);
        }
    }
    mesh.indices.reserve(static_cast<std::size_t>(columns - 1) * (rows - 1) * 6);
    const auto at = [&](int c, int r) { return static_cast<std::uint32_t>(r * columns + c); };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            for (const std::uint32_t i : {at(c, r), at(c, r + 1), at(c + 1, r), at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)}) {
                mesh.indices.push_back(i);
            }
        }
    }
    return mesh;
}

TerrainMeshes::Entry& TerrainMeshes::entry_for(const TerrainSurface& surface) {
    const auto same = [&](const Entry& e) {
        return e.surface == &surface && e.columns == surface.columns && e.spacing == surface.spacing &&
               e.colour == surface.colour && e.highest == surface.highest && e.heights == surface.heights;
    };
    if (auto found = std::find_if(entries_.begin(), entries_.end(), same); found != entries_.end()) return *found;
    // A patch drawn before with other data, or a new patch where a gone one stood, starts afresh.
    std::erase_if(entries_, [&](const Entry& e) { return e.surface == &surface; });
    Entry& entry = entries_.emplace_back();
    entry.surface = &surface;
    entry.heights = surface.heights;
    entry.columns = surface.columns;
    entry.spacing = surface.spacing;
    entry.colour = surface.colour;
    entry.highest = surface.highest;
    entry.mesh = std::make_unique<GpuMesh>(terrain_mesh(surface));
    return entry;
}

void TerrainMeshes::draw(const std::vector<SurfaceDraw>& surfaces, RenderStats& stats) {
    for (const SurfaceDraw& draw : surfaces) {
        Entry& entry = entry_for(*draw.surface);
        entry.used = true;
        const Instance instance{draw.model, glm::vec4(1.0f), {static_cast<float>(Material::grass), 0.0f, 0.0f, 0.0f}};
        entry.mesh->draw({instance}, stats);
    }
}

void TerrainMeshes::forget_unused() {
    std::erase_if(entries_, [](const Entry& e) { return !e.used; });
    for (Entry& entry : entries_) entry.used = false;
}

}  // namespace bw
