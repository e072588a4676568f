/*
 * Turns its object around a fixed point by x degrees each frame, easing that turn and the camera's
 * field of view toward goals chosen by whether the pointer drags. start fixes the point before
 * update uses it. Both values carry over between frames, so letting go slows the turn gradually.
 */
#include "menu/camorbit.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace busway {

namespace {

constexpr float max_movement = 2.0f;
constexpr float drag_easing = 5.0f;
constexpr float idle_easing = 10.0f;
constexpr float idle_share = 0.02f;
constexpr float zoomed_view = 50.0f;
constexpr float wide_view = 60.0f;

/// An easing factor held to 0..1: a long frame reaches the goal instead of passing it.
float factor(float rate, double seconds) { return std::clamp(rate * static_cast<float>(seconds), 0.0f, 1.0f); }

float toward(float from, float to, float by) { return from + (to - from) * by; }

}  // namespace

void camorbit::describe(bw::ScriptBuilder<camorbit>& s) { s.field("target", &camorbit::target); }

void camorbit::start() {
    if (bw::Object* centre = linked(&camorbit::target)) point = centre->position();
    object().look_at(point);
}

void camorbit::update() {
    const double dt = engine().clock().delta_time;
    const bw::PointerState& pointer = engine().pointer();
    bw::Camera* camera = object().get<bw::Camera>();
    if (pointer.held && rotatio) {
        // With the default speed of 5, 15 pixels of drag give 1.5 units and a goal of 7.5 degrees
        // per frame; the clamp at 2 units caps the goal at 10.
        const float movement = std::clamp(pointer.drag.x / pixels_per_unit, -max_movement, max_movement);
        x = toward(x, movement * cameraRotateSpeed, factor(drag_easing, dt));
        if (camera != nullptr) {
            camera->field_of_view = std::clamp(camera->field_of_view, zoomed_view, wide_view);
            camera->field_of_view = toward(camera->field_of_view, zoomed_view, factor(1.0f, dt));
        }
    } else {
        // At the default speed the idle goal is 5 * 0.02 = 0.1 degrees per frame.
        x = toward(x, cameraRotateSpeed * idle_share, factor(idle_easing, dt));
        if (camera != nullptr) camera->field_of_view = toward(camera->field_of_view, wide_view, factor(1.0f, dt));
    }
    object().rotate_around(point, {0, 1, 0}, x);
}

}  // namespace busway
