#pragma once

#include "app/render/DrawList.h"
#include "app/render/Frustum.h"
#include "app/render/ModelLibrary.h"

#include <vector>

namespace bw {

class Engine;
class Object;
class MapMarker;
class TerrainSurface;
class Visual;
class WheelPoses;

/// Where the collected parts go: every part whose object the frustum may see, or only the parts that
/// throw shadows (the sun's view).
struct DrawTarget {
    const Frustum* frustum = nullptr;
    DrawList* list = nullptr;
    bool shadow_casters_only = false;
    /// A minimap's view: it also gets the map markers, drawn this many metres to one of a map that
    /// shows 60 m from its middle to its top (so they keep their size on the screen); 0 for others.
    float map_scale = 0.0f;
    /// Where the pass looks from, for `detail`.
    glm::vec3 eye{0.0f};
    /// Leaves out parts too small to tell apart: those whose largest side is under `detail` times their
    /// distance from `eye` plus `detail_floor` m. Lit parts (lamps, signs) stay, for they are seen far
    /// past their size. 0 and 0 keep every part.
    float detail = 0.0f;
    float detail_floor = 0.0f;  ///< m

    /// True when the target keeps `part`, whose largest side is `size` m.
    bool keeps(const Part& part, float size) const;
};

/// Walks the scene and turns every Visual on an active object into parts of its model, for each
/// target that can see it, every TerrainSurface into the views that see it (the ground throws no
/// shadow), and every MapMarker into the minimap targets. What moves in a model
/// (doors, strides, lamps, wheels, fires, the lights of the level's
/// sky) comes from the render-state components that scripts and movers write; it only reads the scene and keeps nothing
/// of it from one frame to the next.
class SceneCollector {
public:
    void collect(const Engine& engine, const std::vector<DrawTarget>& targets);

private:
    void visit(const Object& object, const glm::mat4& parent_world, const std::vector<DrawTarget>& targets,
               bool under_placed_wheels);
    void draw(const Object& object, const Visual& visual, const glm::mat4& world, const std::vector<DrawTarget>& targets,
              bool wheels_elsewhere);
    void draw_wheels(const WheelPoses& wheels, const glm::mat4& world, const std::vector<DrawTarget>& targets);
    void draw_marker(const MapMarker& marker, const glm::mat4& world, const std::vector<DrawTarget>& targets);
    static void draw_surface(const TerrainSurface& surface, const glm::mat4& world,
                             const std::vector<DrawTarget>& targets);
    void deliver(const std::vector<DrawTarget>& targets, glm::vec3 centre, float radius);

    ModelLibrary library_;
    std::vector<Part> scratch_;
    double time_ = 0.0;
    bool lights_on_ = false;
};

}  // namespace bw
