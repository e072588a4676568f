#include "scenes/prefabs/TrafficLightBuilder.h"

#include "platform/render/Visual.h"

#include <glm/gtc/quaternion.hpp>

namespace busway {

namespace {
constexpr glm::vec3 light_size{0.5f, traffic_light_height, 0.5f};
constexpr glm::vec4 pole_colour{0.2f, 0.2f, 0.22f, 1.0f};
}  // namespace

bw::Object& build_traffic_light(bw::Engine& engine, bw::Object& parent, const std::string& name,
                                glm::vec2 local_position, float heading, bw::LightPhase phase) {
    bw::Object& light = engine.create(name, &parent);
    light.set_local_position({local_position.x, traffic_light_height / 2, local_position.y});
    light.set_local_rotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    bw::Visual& visual = light.add<bw::Visual>();
    visual.model = "traffic_light";
    visual.primitive = bw::Visual::Primitive::cylinder;
    visual.size = light_size;
    visual.colour = pole_colour;
    light.add<bw::LightState>().phase = phase;
    return light;
}

}  // namespace busway
