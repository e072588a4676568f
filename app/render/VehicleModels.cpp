/*
 * Builds vehicles and their fittings out of scaled boxes, wheels and spheres handed to a PartSink.
 * Coordinates are metres in the vehicle's own space, with the Visual's box centred on the origin,
 * +Z ahead and +X to the right. The bus and car composers derive a few heights from the underside,
 * add body, glass and lamps, then night lights and wheels if the input asks for them. The helpers
 * keep no state of their own, but the sink's shadow switch carries over from one part to the next.
 */
#include "app/render/VehicleModels.h"

#include "platform/render/Visual.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr glm::vec4 glass{0.10f, 0.16f, 0.22f, 0.82f};
constexpr glm::vec4 trim{0.12f, 0.12f, 0.13f, 1.0f};
constexpr glm::vec4 roof_white{0.92f, 0.92f, 0.90f, 1.0f};
constexpr glm::vec4 head_lamp{1.0f, 0.95f, 0.75f, 1.0f};
constexpr glm::vec4 tail_lamp{0.9f, 0.05f, 0.05f, 1.0f};
constexpr glm::vec4 sign_amber{1.0f, 0.62f, 0.08f, 1.0f};
constexpr float road_below_body = 0.35f;
constexpr glm::vec4 beam_light{1.0f, 0.93f, 0.76f, 0.62f};
constexpr glm::vec4 tail_light{1.0f, 0.08f, 0.04f, 0.4f};

/// After dark: the headlights' beam on the road ahead of a vehicle and the tail lights' red glow on
/// the road behind it. `road` is the road's height in the vehicle's space, `front` and `rear` its
/// ends, `reach` and `spread` the beam's length and far width (m).
void night_lights(PartSink& sink, float road, float front, float rear, float reach, float spread) {
    sink.set_casts_shadow(false);
    // A little over the road: a bus on its springs sits lower than at rest, and the light must not
    // sink under the asphalt.
    const float y = road + 0.2f;
    // The box is placed by its centre, so half the reach puts its near edge at the front: with 45
    // m it runs from the nose to 45 m ahead.
    sink.add(MeshId::box, {0.0f, y, front + reach * 0.5f}, {spread, 0.02f, reach}, beam_light, Material::light_beam);
    // Runs from 0.3 m under the tail to 2.7 m behind it. A bus with a spread of 11 gets a glow
    // 4.95 m wide.
    sink.add(MeshId::box, {0.0f, y, rear - 1.2f}, {spread * 0.45f, 0.02f, 3.0f}, tail_light, Material::light_pool);
    // Switched back on because the callers add their wheels after the lights, and those should
    // cast shadows.
    sink.set_casts_shadow(true);
}
constexpr float bus_wheel_radius = 0.5f;

/// The wheels a vehicle draws when nothing else does: two axles with their centres at `axle`.
std::vector<WheelPose> resting_wheels(glm::vec3 size, float radius, float axle, float front_overhang,
                                      float rear_overhang) {
    const float x = size.x * 0.5f - 0.3f;
    const float y = axle;
    // An overhang is the distance from the end of the box to the axle, not an axle position.
    const float front = size.z * 0.5f - front_overhang;
    const float rear = -size.z * 0.5f + rear_overhang;
    return {{{-x, y, front}, radius}, {{x, y, front}, radius}, {{-x, y, rear}, radius}, {{x, y, rear}, radius}};
}

void bus_windows(const ModelInput& input, PartSink& sink, float sill, float top, float body_top) {
    const glm::vec3 size = input.visual.size;
    const float half_w = size.x * 0.5f;
    const float rear = -size.z * 0.5f + 0.5f;
    const float front = size.z * 0.5f - 2.25f;  // the door and the driver's window are ahead of the band
    // One pane per 1.45 m or so: a 12 m bus gives 9 / 1.45 = 6.2, so 6 panes. Its band runs from
    // -5.5 to 3.75, which makes the pitch 1.54 m and a pane 1.38 m long. The lower limit of 3 also
    // keeps the division below from meeting zero.
    const int count = std::clamp(static_cast<int>(std::lround((size.z - 3.0f) / 1.45f)), 3, 9);
    const float pitch = (front - rear) / static_cast<float>(count);
    const float pane_h = top - sill;
    for (int i = 0; i < count; ++i) {
        const float z = rear + pitch * (static_cast<float>(i) + 0.5f);
        for (const float side : {-1.0f, 1.0f}) {
            // Panes stand 0.03 m proud of the side, since faces in the same plane as the body
            // would flicker.
            sink.add(MeshId::box, {side * (half_w + 0.01f), (sill + top) * 0.5f, z}, {0.04f, pane_h, pitch - 0.16f},
                     glass, Material::glass);
        }
    }
    // Driver's side windows, windscreen, rear window and the destination sign above the windscreen.
    sink.add(MeshId::box, {-(half_w + 0.01f), (sill + top) * 0.5f, size.z * 0.5f - 1.25f}, {0.04f, pane_h, 1.6f}, glass,
             Material::glass);
    // The right pane is shorter because the door takes the space behind it: the pane ends 0.95 m
    // from the nose and the door opening starts at 1.05 m.
    sink.add(MeshId::box, {half_w + 0.01f, (sill + top) * 0.5f, size.z * 0.5f - 0.55f}, {0.04f, pane_h, 0.8f}, glass,
             Material::glass);
    // The windscreen reaches 0.3 m below the sill; its centre moves down by half of that so the
    // top edge still lines up with the side windows.
    sink.add(MeshId::box, {0.0f, (sill - 0.3f + top) * 0.5f, size.z * 0.5f + 0.01f},
             {size.x - 0.25f, top - sill + 0.3f, 0.04f}, glass, Material::glass);
    sink.add(MeshId::box, {0.0f, (sill + top) * 0.5f + 0.1f, -size.z * 0.5f - 0.01f}, {size.x - 0.5f, pane_h - 0.3f, 0.04f},
             glass, Material::glass);
    // Fills 70 % of the height between the window tops and the body top, 0.29 m with the 0.42 m
    // that compose_bus leaves.
    sink.add(MeshId::box, {0.0f, (top + body_top) * 0.5f, size.z * 0.5f + 0.015f},
             {size.x * 0.6f, (body_top - top) * 0.7f, 0.04f}, sign_amber, Material::glow);
}

void bus_lights(const glm::vec3 size, PartSink& sink, float bottom) {
    const float half_w = size.x * 0.5f;
    const float front = size.z * 0.5f;
    const float lamp_y = bottom + 0.45f;
    for (const float side : {-1.0f, 1.0f}) {
        sink.add(MeshId::box, {side * (half_w - 0.35f), lamp_y, front + 0.02f}, {0.4f, 0.2f, 0.05f}, head_lamp,
                 Material::glow);
        sink.add(MeshId::box, {side * (half_w - 0.25f), lamp_y + 0.2f, -front - 0.02f}, {0.25f, 0.45f, 0.05f}, tail_lamp,
                 Material::glow);
        // Mirror on its arm.
        sink.add(MeshId::box, {side * (half_w + 0.25f), bottom + size.y - 0.9f, front - 0.1f}, {0.08f, 0.4f, 0.12f}, trim);
    }
    // Bumpers stick out 0.11 m past the box at either end and 0.02 m at the sides, so the drawn
    // bus is slightly larger than its Visual.
    sink.add(MeshId::box, {0.0f, bottom + 0.15f, front + 0.05f}, {size.x + 0.04f, 0.3f, 0.12f}, trim);
    sink.add(MeshId::box, {0.0f, bottom + 0.15f, -front - 0.05f}, {size.x + 0.04f, 0.3f, 0.12f}, trim);
}

void bus_door(const ModelInput& input, PartSink& sink, float bottom, float top) {
    const glm::vec3 size = input.visual.size;
    const float x = size.x * 0.5f + 0.02f;
    const float centre = size.z * 0.5f - 1.6f;
    const float leaf = 0.55f;
    // Fully open (1.0) moves a leaf 0.5 m: its centre goes from 0.275 to 0.775 m off the middle,
    // leaving a gap of 1.04 m.
    const float slide = input.door_open * (leaf - 0.05f);
    // The opening shows dark while the leaves slide aside.
    sink.add(MeshId::box, {x - 0.015f, (bottom + top) * 0.5f, centre}, {0.02f, top - bottom, 2.0f * leaf}, trim);
    for (const float side : {-1.0f, 1.0f}) {
        const float z = centre + side * (leaf * 0.5f + slide);
        // The leaves move out by up to 0.06 m as they open, which carries them over the window
        // panes beside the door instead of through them.
        sink.add(MeshId::box, {x + 0.02f + input.door_open * 0.06f, (bottom + top) * 0.5f, z},
                 {0.05f, top - bottom, leaf - 0.04f}, glass, Material::glass);
    }
}

/// The body with open arches over the axles, so the wheels show in them.
void bus_body(PartSink& sink, glm::vec3 size, glm::vec4 paint, float bottom, float top, std::vector<float> axles) {
    // With the axle 0.15 m above the underside and a 0.5 m radius, a resting tyre tops out at 0.65
    // m, leaving 0.15 m under the arch.
    const float arch_top = bottom + 0.8f;
    const float arch_half = bus_wheel_radius + 0.15f;
    sink.add(MeshId::box, {0, (arch_top + top) * 0.5f, 0}, {size.x, top - arch_top, size.z}, paint);
    // The loop below walks from tail to nose, so it needs rising positions. The list is taken by
    // value, which leaves the caller's order as it was.
    std::sort(axles.begin(), axles.end());
    float from = -size.z * 0.5f;
    const auto lower = [&](float a, float b) {
        // Drops slivers and negative spans. Axles at -3 and -2 have overlapping arches: the first
        // ends at -2.35 and the next starts at -2.65, so no wall goes between them.
        if (b - a < 0.01f) return;
        // The wall covers 0.36 to 0.8 m above the underside; the darker skirt below it fills the
        // first 0.36 m.
        sink.add(MeshId::box, {0, (bottom + arch_top) * 0.5f + 0.18f, (a + b) * 0.5f}, {size.x, arch_top - bottom - 0.36f, b - a},
                 paint);
        sink.add(MeshId::box, {0, bottom + 0.18f, (a + b) * 0.5f}, {size.x + 0.03f, 0.36f, b - a}, shade(paint, 0.55f));
    };
    for (const float axle : axles) {
        lower(from, axle - arch_half);
        // The dark well is inset 0.45 m on both sides, which leaves room for the wheels in front
        // of it.
        sink.add(MeshId::box, {0, (bottom + arch_top) * 0.5f, axle}, {size.x - 0.9f, arch_top - bottom, 2.0f * arch_half},
                 trim);
        from = axle + arch_half;
    }
    lower(from, size.z * 0.5f);
}

}  // namespace

void add_wheel(const WheelPose& wheel, PartSink& sink) {
    // The right-hand factor acts first: the wheel spins about its own axle, then that axle is
    // steered about Y. Swapped, a steered wheel would wobble as it rolls.
    const glm::quat turn = turn_about({0, 1, 0}, wheel.steer_degrees) * turn_about({1, 0, 0}, wheel.spin_degrees);
    sink.add(MeshId::wheel, wheel.centre, {wheel.width, wheel.radius * 2.0f, wheel.radius * 2.0f},
             glm::vec4(1.0f), Material::plain, turn);
}

void compose_bus(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const glm::vec4 paint = input.visual.colour;
    const float bottom = -size.y * 0.5f;
    // Leaves 0.12 m for the roof cap, so body and cap together end at the top of the box. A 3 m
    // bus has its body top at 1.38, its sill at -0.45 and its window tops at 0.96.
    const float body_top = size.y * 0.5f - 0.12f;
    const float sill = bottom + 1.05f;
    const float window_top = body_top - 0.42f;
    // Variety that follows the paint: light buses get a dark waist stripe, dark ones a light one.
    const float lightness = (paint.r + paint.g + paint.b) / 3.0f;
    const glm::vec4 stripe = lightness > 0.6f ? shade(paint, 0.45f) : roof_white;

    // The fallback lists the front axle first, which the wheel placement below relies on; for 12 m
    // it gives 3.8 and -3.0.
    const std::vector<float> axles =
        input.axles.empty() ? std::vector<float>{size.z * 0.5f - 2.2f, -size.z * 0.5f + 3.0f} : input.axles;
    bus_body(sink, size, paint, bottom, body_top, axles);
    sink.add(MeshId::box, {0, sill - 0.2f, 0}, {size.x + 0.02f, 0.16f, size.z - 0.6f}, stripe);
    sink.add(MeshId::box, {0, body_top + 0.06f, 0}, {size.x - 0.12f, 0.12f, size.z - 0.3f}, roof_white);
    bus_windows(input, sink, sill, window_top, body_top);
    bus_lights(size, sink, bottom);
    if (input.draws_door) bus_door(input, sink, bottom + 0.1f, window_top + 0.05f);
    if (input.lights_on) night_lights(sink, bottom - road_below_body, size.z * 0.5f, -size.z * 0.5f, 45.0f, 11.0f);
    if (!input.draws_wheels) return;
    const float axle = bottom - road_below_body + bus_wheel_radius;
    // Turns axle positions into overhangs that resting_wheels turns back, so wheels land on the
    // first and last entries of `axles`. Any axles between them get an arch but no wheel here.
    for (const WheelPose& wheel : resting_wheels(size, bus_wheel_radius, axle, size.z * 0.5f - axles.front(),
                                                 size.z * 0.5f + axles.back())) {
        add_wheel(wheel, sink);
    }
}

void compose_traffic_car(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const glm::vec4 paint = input.visual.colour;
    // A 1.5 m high car gets 0.33 m wheels; the limits keep very low or tall boxes believable.
    const float radius = std::clamp(size.y * 0.22f, 0.25f, 0.4f);
    const float bottom = -size.y * 0.5f;
    const float body_bottom = bottom + radius * 0.6f;
    const float belt = bottom + size.y * 0.55f;
    const float top = bottom + size.y;

    sink.add(MeshId::box, {0, (body_bottom + belt) * 0.5f, 0}, {size.x, belt - body_bottom, size.z}, paint);
    const float cabin_length = size.z * 0.52f;
    // The cabin sits a little behind the middle, which makes the bonnet longer than the boot.
    const float cabin_z = -size.z * 0.06f;
    sink.add(MeshId::box, {0, (belt + top) * 0.5f, cabin_z}, {size.x - 0.2f, top - belt, cabin_length}, glass,
             Material::glass);
    sink.add(MeshId::box, {0, top - 0.04f, cabin_z}, {size.x - 0.18f, 0.08f, cabin_length - 0.1f}, paint);
    for (const float side : {-1.0f, 1.0f}) {
        sink.add(MeshId::box, {side * (size.x * 0.5f - 0.3f), belt - 0.15f, size.z * 0.5f + 0.01f},
                 {0.35f, 0.14f, 0.04f}, head_lamp, Material::glow);
        sink.add(MeshId::box, {side * (size.x * 0.5f - 0.25f), belt - 0.12f, -size.z * 0.5f - 0.01f},
                 {0.3f, 0.14f, 0.04f}, tail_lamp, Material::glow);
    }
    sink.add(MeshId::box, {0, body_bottom + 0.1f, size.z * 0.5f + 0.03f}, {size.x, 0.18f, 0.08f}, trim);
    sink.add(MeshId::box, {0, body_bottom + 0.1f, -size.z * 0.5f - 0.03f}, {size.x, 0.18f, 0.08f}, trim);
    // The road is the floor of the box here, while a bus has it 0.35 m lower.
    if (input.lights_on) night_lights(sink, bottom, size.z * 0.5f, -size.z * 0.5f, 28.0f, 7.5f);
    if (!input.draws_wheels) return;
    // Axles lie a fifth of the length in from the ends, ±1.35 m on a 4.5 m car. The pose is copied
    // because its width is changed.
    for (WheelPose wheel : resting_wheels(size, radius, bottom + radius, size.z * 0.2f, size.z * 0.2f)) {
        wheel.width = 0.25f;
        add_wheel(wheel, sink);
    }
}

void compose_wheel(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    // The larger of height and depth is the diameter, so a box with unequal sides still gives a
    // round wheel.
    add_wheel(WheelPose{glm::vec3(0.0f), std::max(size.y, size.z) * 0.5f, size.x, 0.0f, 0.0f}, sink);
}

void compose_door(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    const float leaf = size.z * 0.5f;
    // Same motion as the bus door, scaled to this box: with 1.2 m of length a leaf is 0.6 m and
    // slides 0.55 m.
    const float slide = input.door_open * (leaf - 0.05f);
    sink.add(MeshId::box, {-size.x * 0.3f, 0, 0}, {size.x * 0.4f, size.y, size.z}, trim);
    for (const float side : {-1.0f, 1.0f}) {
        sink.add(MeshId::box, {input.door_open * 0.06f, 0, side * (leaf * 0.5f + slide)}, {size.x, size.y, leaf - 0.04f},
                 glass, Material::glass);
    }
}

void compose_door_light(const ModelInput& input, PartSink& sink) {
    sink.add(MeshId::sphere, glm::vec3(0.0f), input.visual.size, input.visual.colour, Material::glow);
}

void compose_roof_rack(const ModelInput& input, PartSink& sink) {
    const glm::vec3 size = input.visual.size;
    for (const float side : {-1.0f, 1.0f}) {
        sink.add(MeshId::box, {side * size.x * 0.45f, size.y * 0.3f, 0}, {0.08f, 0.08f, size.z}, input.visual.colour);
    }
    // Short racks still get two bars. A 3 m rack gives 3.75, cut to 3, with bars at -1, 0 and 1.
    const int bars = std::max(2, static_cast<int>(size.z / 0.8f));
    for (int i = 0; i < bars; ++i) {
        const float z = -size.z * 0.5f + size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(bars);
        sink.add(MeshId::box, {0, size.y * 0.3f, z}, {size.x, 0.06f, 0.08f}, input.visual.colour);
        for (const float side : {-1.0f, 1.0f}) {
            sink.add(MeshId::box, {side * size.x * 0.45f, -size.y * 0.2f, z}, {0.06f, size.y * 0.5f, 0.06f},
                     shade(input.visual.colour, 0.8f));
        }
    }
}

}  // namespace bw
