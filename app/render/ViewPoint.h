#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace bw {

class Camera;
class Engine;

/// Where the scene is seen from, and how: a camera's pose and lens.
struct ViewPoint {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};  ///< looks along its +Z, +Y up
    float field_of_view = 60.0f;     ///< vertical degrees
    float near_plane = 0.3f;
    float far_plane = 1000.0f;
    float orthographic_half_height = 0.0f;  ///< m; zero or less for perspective

    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;

    /// The screen's view: the highest-priority Camera that is not a minimap; without one, the
    /// object of an active chase camera; without that, a look over the middle of the scene.
    /// `draw_distance` caps the far plane.
    static ViewPoint for_screen(const Engine& engine, float draw_distance);
    /// The minimap camera of highest priority, if one is active.
    static const Camera* minimap_camera(const Engine& engine);
    static ViewPoint of(const Camera& camera, float draw_distance);
};

}  // namespace bw
