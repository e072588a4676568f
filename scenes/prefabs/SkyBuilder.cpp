#include "scenes/prefabs/SkyBuilder.h"

#include "platform/render/Visual.h"
#include "traffic/Movement.h"

#include <array>

namespace busway {

void add_clouds(bw::Engine& engine, glm::vec2 extent, float height) {
    // Where each cloud starts, as a share of the extent, and its size in metres.
    struct Cloud {
        glm::vec2 at;
        glm::vec3 size;
    };
    constexpr std::array<Cloud, 6> clouds = {{
        {{-0.40f, -0.30f}, {60.0f, 12.0f, 34.0f}},
        {{0.10f, -0.42f}, {44.0f, 10.0f, 28.0f}},
        {{0.35f, 0.05f}, {70.0f, 14.0f, 40.0f}},
        {{-0.15f, 0.25f}, {50.0f, 11.0f, 30.0f}},
        {{-0.45f, 0.40f}, {38.0f, 9.0f, 24.0f}},
        {{0.42f, 0.38f}, {56.0f, 12.0f, 36.0f}},
    }};
    bw::Object& sky = engine.create("Clouds");
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        bw::Object& cloud = engine.create("Cloud" + std::to_string(i), &sky);
        cloud.set_position({clouds[i].at.x * extent.x, height + static_cast<float>(i % 3) * 6.0f, clouds[i].at.y * extent.y});
        bw::Visual& visual = cloud.add<bw::Visual>();
        visual.model = "cloud";
        visual.primitive = bw::Visual::Primitive::sphere;
        visual.size = clouds[i].size;
        visual.colour = {0.97f, 0.97f, 1.0f, 0.9f};
        // A light breeze, a little faster for the higher clouds.
        cloud.add<Movement>().movementVector = {1.5f + static_cast<float>(i % 3) * 0.5f, 0.0f, 0.4f};
    }
}

}  // namespace busway
