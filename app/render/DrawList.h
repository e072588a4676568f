#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace bw {

class TerrainSurface;

/// The shared meshes every model is composed of (see `MeshBuilder` for their unit shapes).
enum class MeshId : std::uint8_t {
    box,
    cylinder,
    sphere,
    cone,
    wheel,         ///< a tyre with a spoked hub, its axle along X
    arrow,         ///< a flat arrow pointing along +Z
    traffic_cone,  ///< a striped cone on a square foot
    count,
};

/// How a surface is shaded; the numbers are what the shaders read.
enum class Material : std::uint8_t {
    plain = 0,
    facade = 1,    ///< storeys of windows on the sides, a roof on top
    asphalt = 2,
    road_line = 3,  ///< a dashed line along Z
    zebra = 4,      ///< stripes along X
    grass = 5,
    glass = 6,
    glow = 7,       ///< lit by itself: lamps, signs, markers
    pavement = 8,
    checker = 9,
    stripes = 10,   ///< diagonal warning stripes in the colour and red
    zone = 11,      ///< a see-through floor marking with a dashed border
    solid_line = 12,
    light_pool = 13,   ///< see-through light on the ground, fading out from the middle of the box
    light_beam = 14,   ///< see-through light on the ground, a headlight's fan along +Z
    cloud = 15,        ///< lit by the whole sky rather than shaded: bright by day, dark at night
};

/// One drawn copy of a mesh: where (model matrix, whose column lengths are the part's size in
/// metres), its colour, and the shader's material parameters.
struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    glm::vec4 params{0.0f};  ///< x material, y a per-object seed in 0..1, z self-light 0..1
};

/// A part for the draw lists.
struct Part {
    MeshId mesh = MeshId::box;
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    Material material = Material::plain;
    float seed = 0.0f;
    bool casts_shadow = true;
};

/// A terrain patch seen by a pass, and where its object stands.
struct SurfaceDraw {
    const TerrainSurface* surface = nullptr;
    glm::mat4 model{1.0f};
};

/// What one pass draws: for each mesh, the instances that are opaque and those to blend, and the
/// terrain patches (opaque, each a mesh of its own).
class DrawList {
public:
    void add(const Part& part);
    void add_surface(const SurfaceDraw& surface) { surfaces_.push_back(surface); }
    void clear();
    /// Puts each mesh's opaque copies nearest `eye` first, so the depth test spares the shading of
    /// what they hide.
    void sort_near_first(glm::vec3 eye);

    const std::vector<Instance>& opaque(MeshId mesh) const { return opaque_[index(mesh)]; }
    const std::vector<Instance>& blended(MeshId mesh) const { return blended_[index(mesh)]; }
    const std::vector<SurfaceDraw>& surfaces() const { return surfaces_; }

private:
    static std::size_t index(MeshId mesh) { return static_cast<std::size_t>(mesh); }

    std::array<std::vector<Instance>, static_cast<std::size_t>(MeshId::count)> opaque_;
    std::array<std::vector<Instance>, static_cast<std::size_t>(MeshId::count)> blended_;
    std::vector<SurfaceDraw> surfaces_;
};

}  // namespace bw
