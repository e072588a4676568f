/*
 * Chooses the camera a frame is seen through and turns its pose and lens into matrices. Screen and
 * minimap cameras come from the same walk over the object tree, told apart by their minimap flag.
 * The screen view falls back to an enabled chase camera and then to a fixed look at the origin, so
 * it has a pose even in a scene without cameras.
 */
#include "app/render/ViewPoint.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bw {

namespace {
constexpr glm::vec3 overview_position{0.0f, 45.0f, -70.0f};

void gather(const Object& object, bool minimap, const Camera*& best) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.active_in_hierarchy()) return;
    for (const auto& component : object.components()) {
        const auto* camera = dynamic_cast<const Camera*>(component.get());
        if (camera == nullptr || !camera->enabled() || camera->minimap != minimap) continue;
        // The strict comparison lets the first camera found win a tie.
        if (best == nullptr || camera->priority > best->priority) best = camera;
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) gather(object.child(i), minimap, best);
}

const Camera* best_camera(const Engine& engine, bool minimap) {
    const Camera* best = nullptr;
    for (const auto& root : engine.roots()) gather(*root, minimap, best);
    return best;
}

glm::quat looking(glm::vec3 from, glm::vec3 to) {
    // `from` and `to` must differ, and the line between them must not be vertical, or the rotation
    // is undefined.
    return glm::quatLookAtLH(glm::normalize(to - from), glm::vec3(0, 1, 0));
}
}  // namespace

// The scene's axes are +X right, +Y up, +Z forward: left-handed, so the view keeps +Z ahead.
glm::mat4 ViewPoint::view() const {
    // Up is rotated with the camera, so roll shows in the picture.
    return glm::lookAtLH(position, position + forward(), rotation * glm::vec3(0, 1, 0));
}

glm::mat4 ViewPoint::projection(float aspect) const {
    if (orthographic_half_height > 0.0f) {
        const float h = orthographic_half_height;
        // A half height of 30 at aspect 1.5 shows 90 by 60 m. NO means depth runs from -1 to 1,
        // OpenGL's default.
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, near_plane, far_plane);
    }
    return glm::perspectiveLH_NO(glm::radians(field_of_view), aspect, near_plane, far_plane);
}

ViewPoint ViewPoint::of(const Camera& camera, float draw_distance) {
    const Object& object = camera.object();
    ViewPoint view;
    view.position = object.position();
    view.rotation = object.rotation();
    view.field_of_view = camera.field_of_view;
    view.near_plane = camera.near_plane;
    view.far_plane = std::min(camera.far_plane, draw_distance);
    // The zero makes projection() use perspective for screen cameras, whatever half height they
    // carry.
    view.orthographic_half_height = camera.minimap ? camera.orthographic_half_height : 0.0f;
    return view;
}

ViewPoint ViewPoint::for_screen(const Engine& engine, float draw_distance) {
    if (const Camera* camera = best_camera(engine, false)) return of(*camera, draw_distance);
    ViewPoint view;
    view.far_plane = draw_distance;
    // The first enabled chase camera in the engine's order is taken; it supplies just the pose,
    // and the lens keeps its defaults.
    for (const Behaviour* behaviour : engine.behaviours()) {
        const auto* chase = dynamic_cast<const ChaseCamera*>(behaviour);
        if (chase != nullptr && chase->is_active_and_enabled()) {
            view.position = chase->object().position();
            view.rotation = chase->object().rotation();
            return view;
        }
    }
    view.position = overview_position;
    view.rotation = looking(overview_position, glm::vec3(0.0f));
    return view;
}

const Camera* ViewPoint::minimap_camera(const Engine& engine) { return best_camera(engine, true); }

}  // namespace bw
