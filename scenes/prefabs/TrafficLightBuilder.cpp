#include "scenes/prefabs/TrafficLightBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/render/Visual.h"
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/UiKit.h"
#include "traffic/TrafficLightCycle.h"

#include <glm/gtc/quaternion.hpp>

namespace busway {

namespace {
constexpr glm::vec3 light_size{0.5f, traffic_light_height, 0.5f};
constexpr glm::vec4 pole_colour{0.2f, 0.2f, 0.22f, 1.0f};
/// How far the phase band reaches past the approach's lanes on each side, and how deep it is.
constexpr float band_overhang = 1.0f;
constexpr float band_depth = 0.4f;
/// The "Stop" volume: from this far past the line, this long, this tall. It lies on the half of the
/// zebra next to the line, clear of the square, where a long bus turning in from the crossing road
/// sweeps no part of it.
constexpr float stop_volume_from = 0.2f;
constexpr float stop_volume_length = 2.0f;
constexpr float stop_volume_height = 3.0f;
/// The light stands this far beside the lanes and this far before the line.
constexpr float kerb_gap = 1.0f;
constexpr float before_line = 1.0f;

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

bw::Object& trigger(bw::Engine& engine, bw::Object& site, const std::string& name, std::string_view tag,
                    glm::vec3 centre, glm::vec3 size) {
    bw::Object& object = engine.create(name, &site);
    object.set_tag(tag);
    object.set_local_position(centre);
    bw::Collider& collider = object.add<bw::Collider>();
    collider.set_box(size);
    collider.set_trigger(true);
    return object;
}
}  // namespace

bw::Object& build_traffic_light(bw::Engine& engine, bw::Object& parent, const std::string& name,
                                glm::vec2 local_position, float heading, bw::LightPhase phase) {
    bw::Object& light = engine.create(name, &parent);
    light.set_local_position({local_position.x, traffic_light_height / 2, local_position.y});
    light.set_local_rotation(yaw(heading));
    bw::Visual& visual = light.add<bw::Visual>();
    visual.model = "traffic_light";
    visual.primitive = bw::Visual::Primitive::cylinder;
    visual.size = light_size;
    visual.colour = pole_colour;
    light.add<bw::LightState>().phase = phase;
    return light;
}

bw::Object& build_light_site(bw::Engine& engine, bw::Object* parent, const std::string& name, const LightSite& site) {
    bw::Object& root = engine.create(name, parent);
    root.set_position(site.stop_line);
    root.set_rotation(yaw(site.heading));
    // Facing the traffic that comes up to the line.
    bw::Object& light = build_traffic_light(engine, root, "Light", {site.width / 2 + kerb_gap, -before_line},
                                            180.0f, bw::LightPhase::red);

    const glm::vec3 band_centre{0.0f, (light_band_bottom + light_band_top) / 2, 0.0f};
    const glm::vec3 band_size{site.width + 2 * band_overhang, light_band_top - light_band_bottom, band_depth};
    bw::Object& red = trigger(engine, root, "Red", tags::red, band_centre, band_size);
    bw::Object& yellow = trigger(engine, root, "Yellow", tags::yellow, band_centre, band_size);
    bw::Object& green = trigger(engine, root, "Green", tags::green, band_centre, band_size);
    bw::Object& stop = trigger(engine, root, "Stop", tags::stop,
                               {0.0f, stop_volume_height / 2, stop_volume_from + stop_volume_length / 2},
                               {site.width, stop_volume_height, stop_volume_length});
    stop.set_layer(bw::ignore_raycast_layer);

    TrafficLightCycle& cycle = light.add_with<TrafficLightCycle>([&](TrafficLightCycle& c) {
        c.offset_seconds = site.offset_seconds;
    });
    bind_field(cycle, "red_phase", red);
    bind_field(cycle, "yellow_phase", yellow);
    bind_field(cycle, "green_phase", green);
    bind_field(cycle, "stop_volumes", stop);
    return root;
}

}  // namespace busway
