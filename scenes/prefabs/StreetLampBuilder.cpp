#include "scenes/prefabs/StreetLampBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/render/Visual.h"
#include "scenes/roads/RoadPieces.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace busway {

namespace {
/// The lamp's pole and the reach of its arm over the road, m; the model is drawn to this box.
constexpr glm::vec3 lamp_size{2.2f, 7.0f, 0.4f};
constexpr glm::vec4 lamp_grey{0.42f, 0.44f, 0.46f, 1.0f};
/// The pole stands this share of the pavement out from the kerb, clear of a bus's mirrors.
constexpr float pavement_share = 0.7f;
/// m from the box's -X end to the pole's middle, and the pole's thickness.
constexpr float pole_inset = 0.2f;
constexpr float pole_thickness = 0.3f;

/// The point `along` metres down `line`, and the unit way the line runs there.
std::pair<glm::vec2, glm::vec2> point_along(const std::vector<glm::vec2>& line, float along) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const glm::vec2 step = line[i] - line[i - 1];
        const float length = glm::length(step);
        if (length < 1e-4f) continue;
        if (along <= length || i + 1 == line.size()) return {line[i - 1] + step * (std::min(along, length) / length), step / length};
        along -= length;
    }
    return {line.front(), {0.0f, 1.0f}};
}
}  // namespace

void add_street_lamps(bw::Engine& engine, const RoadNetwork& network) {
    bw::Object& group = engine.create("StreetLamps");
    int index = 0;
    for (std::size_t r = 0; r < network.roads.size(); ++r) {
        const std::vector<glm::vec2> line = open_centre_line(network, r);
        if (line.size() < 2) continue;
        const float length = length_of(line);
        const int count = static_cast<int>(std::floor(length / street_lamp_spacing));
        // Centred on the road, so the lamps keep off the junctions' corners at both ends.
        const float first = (length - static_cast<float>(std::max(count - 1, 0)) * street_lamp_spacing) / 2.0f;
        const float kerb = network.roads[r].width() / 2.0f + pavement_width * pavement_share;
        for (int i = 0; i < count; ++i) {
            const auto [at, way] = point_along(line, first + static_cast<float>(i) * street_lamp_spacing);
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            const glm::vec2 right{-way.y, way.x};
            const glm::vec2 foot = at + right * (side * kerb);
            bw::Object& lamp = engine.create("StreetLamp" + std::to_string(++index), &group);
            // The lamp's +X points over the road, from its pole to its head.
            const glm::vec2 inward = -right * side;
            const float reach = lamp_size.x / 2.0f - pole_inset;
            lamp.set_local_position({foot.x + inward.x * reach, kerb_height + lamp_size.y / 2.0f, foot.y + inward.y * reach});
            lamp.set_local_rotation(glm::angleAxis(std::atan2(-inward.y, inward.x), glm::vec3(0, 1, 0)));
            bw::Visual& visual = lamp.add<bw::Visual>();
            visual.model = "street_lamp";
            visual.size = lamp_size;
            visual.colour = lamp_grey;
            // A bus that leaves the road stops at the pole; rays look through it, so no probe reads
            // a pole as the car or the light it is looking for.
            lamp.add<bw::Collider>().set_box({pole_thickness, lamp_size.y, pole_thickness}, {-reach, 0.0f, 0.0f});
            lamp.set_layer(bw::ignore_raycast_layer);
        }
    }
}

}  // namespace busway
