/*
 * Turns the model name of a Visual into drawable parts and builds the meshes those parts refer to.
 * The constructor fills a table from name to composing function; compose looks the name up and
 * hands the input and the sink to the function it finds, or draws one plain primitive when there
 * is none. build_meshes needs no library object: it fills an array indexed by MeshId, the same ids
 * the parts carry. The meshes are about one unit in size, so a part's matrix gives the real size,
 * and their vertex alpha decides how far a part's colour tints them.
 */
#include "app/render/ModelLibrary.h"

#include "app/render/EffectModels.h"
#include "app/render/MarkerModels.h"
#include "app/render/MeshBuilder.h"
#include "app/render/PeopleModels.h"
#include "app/render/TownModels.h"
#include "app/render/VehicleModels.h"
#include "app/render/WorldModels.h"
#include "platform/render/Visual.h"

#include <glm/gtc/matrix_transform.hpp>

namespace bw {

namespace {
constexpr int round_segments = 16;

// Scales first and then moves, so `centre` is not multiplied by `size`.
glm::mat4 placed(glm::vec3 centre, glm::vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

/// Turns a Y-axis primitive onto the X axis.
glm::mat4 on_x_axis(glm::vec3 centre, glm::vec3 size) {
    // The -90 degree turn about Z carries +Y to +X. The scale acts before it, so `size` is in the
    // primitive's own axes: size.y becomes the length along X, and size.x and size.z the diameter.
    return glm::rotate(glm::translate(glm::mat4(1.0f), centre), glm::radians(-90.0f), glm::vec3(0, 0, 1)) *
           glm::scale(glm::mat4(1.0f), size);
}

// A wheel with its axle along X. Every colour has alpha 0, so the instance's colour leaves the
// wheel untinted.
MeshData wheel_mesh() {
    MeshBuilder b;
    b.set_colour({0.07f, 0.07f, 0.08f, 0.0f});
    b.cylinder(on_x_axis(glm::vec3(0.0f), {1.0f, 1.0f, 1.0f}), 20);
    b.set_colour({0.72f, 0.73f, 0.75f, 0.0f});
    // The hub is 1.04 long against the tyre's 1, so it stands 0.02 proud at each end; flush faces
    // would flicker against each other.
    b.cylinder(on_x_axis(glm::vec3(0.0f), {0.62f, 1.04f, 0.62f}), 20);
    b.set_colour({0.2f, 0.2f, 0.22f, 0.0f});
    // Five small blocks, 72 degrees apart on a circle of radius 0.19, on both faces. Centred at x
    // = 0.52 and 0.02 thick, they reach 0.53, just beyond the hub's face at 0.52.
    for (int i = 0; i < 5; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
        const glm::vec3 at{0.0f, std::cos(angle) * 0.19f, std::sin(angle) * 0.19f};
        for (const float side : {-1.0f, 1.0f}) b.box(placed(at + glm::vec3(side * 0.52f, 0, 0), {0.02f, 0.1f, 0.1f}));
    }
    // One bar through the whole wheel makes both centre caps; its ends at 0.54 stand beyond the
    // blocks.
    b.box(placed({0, 0, 0}, {1.08f, 0.12f, 0.12f}));
    return b.take();
}

// White with alpha 1 lets the instance's colour show in full on the cone, while the band and foot
// have alpha 0 and keep their own colours. The foot spans y = -0.5 to -0.44 and the cone starts at
// -0.45, so the two overlap without a gap.
MeshData traffic_cone_mesh() {
    MeshBuilder b;
    b.set_colour({1.0f, 1.0f, 1.0f, 1.0f});
    b.cone(placed({0, 0.025f, 0}, {0.8f, 0.95f, 0.8f}), round_segments);
    b.set_colour({0.96f, 0.96f, 0.96f, 0.0f});
    // A straight cylinder around a tapering cone: the cone is wider than 0.37 below about y =
    // 0.06, so the band shows only from there to its top at 0.15.
    b.cylinder(placed({0, 0.08f, 0}, {0.37f, 0.14f, 0.37f}), round_segments);
    b.set_colour({0.12f, 0.12f, 0.12f, 0.0f});
    b.box(placed({0, -0.47f, 0}, {1.0f, 0.06f, 1.0f}));
    return b.take();
}

// No colour is set, so the builder's default white with alpha 1 makes the arrow take the
// instance's colour. The centre is level with the back of the head: from a lower one, say (0, 0),
// the line to the corner (0.45, 0.05) would leave the outline beside the shaft, and the shape
// would not be star-shaped about it.
MeshData arrow_mesh() {
    MeshBuilder b;
    b.prism(glm::mat4(1.0f),
            {{-0.18f, -0.5f}, {0.18f, -0.5f}, {0.18f, 0.05f}, {0.45f, 0.05f}, {0.0f, 0.5f}, {-0.45f, 0.05f},
             {-0.18f, 0.05f}},
            {0.0f, 0.05f});
    return b.take();
}

// The primitive's number indexes this table, so the entries must stay in the order of that enum,
// and a new primitive needs an entry here.
void fallback(const ModelInput& input, PartSink& sink) {
    constexpr MeshId shapes[] = {MeshId::box, MeshId::cylinder, MeshId::sphere};
    sink.add(shapes[static_cast<int>(input.visual.primitive)], glm::vec3(0.0f), input.visual.size, input.visual.colour);
}
}  // namespace

// The keys must match the names scene builders write; a misspelt one is no error but falls back to
// the primitive. Two names may share a composer, as the doors do, but a name listed twice keeps
// just one entry.
ModelLibrary::ModelLibrary()
    : composers_{{"bus", compose_bus},
                 {"traffic_car", compose_traffic_car},
                 {"wheel", compose_wheel},
                 {"door", compose_door},
                 {"bus_door", compose_door},
                 {"door_light", compose_door_light},
                 {"roof_rack", compose_roof_rack},
                 {"passenger", compose_passenger},
                 {"ground", compose_ground},
                 {"road", compose_road},
                 {"road_line", compose_road_line},
                 {"road_dashes", compose_road_dashes},
                 {"zebra", compose_zebra},
                 {"pavement", compose_pavement},
                 {"building", compose_building},
                 {"tree", compose_tree},
                 {"cloud", compose_cloud},
                 {"turntable", compose_turntable},
                 {"fence", compose_fence},
                 {"hills", compose_hills},
                 {"traffic_light", compose_traffic_light},
                 {"street_lamp", compose_street_lamp},
                 {"tunnel", compose_tunnel},
                 {"headwall", compose_headwall},
                 {"water", compose_water},
                 {"bridge", compose_bridge},
                 {"shop", compose_shop},
                 {"house", compose_house},
                 {"hedge", compose_hedge},
                 {"field", compose_field},
                 {"barn", compose_barn},
                 {"silo", compose_silo},
                 {"warehouse", compose_warehouse},
                 {"chimney", compose_chimney},
                 {"station_hall", compose_station_hall},
                 {"bus_station", compose_bus_station},
                 {"shelter", compose_shelter},
                 {"guard_rail", compose_guard_rail},
                 {"grandstand", compose_grandstand},
                 {"stop_zone", compose_stop_zone},
                 {"drop_zone", compose_drop_zone},
                 {"arrow", compose_arrow},
                 {"refuel", compose_refuel},
                 {"mine", compose_mine},
                 {"coin", compose_coin},
                 {"gift", compose_gift},
                 {"finish", compose_finish},
                 {"cone", compose_cone},
                 {"barrier", compose_barrier},
                 {"fire", compose_fire},
                 {"blast", compose_blast},
                 {"smoke", compose_smoke}} {}

bool ModelLibrary::compose(const ModelInput& input, PartSink& sink) const {
    const auto found = composers_.find(input.visual.model);
    if (found == composers_.end()) {
        fallback(input, sink);
        return false;
    }
    found->second(input, sink);
    return true;
}

std::array<MeshData, static_cast<std::size_t>(MeshId::count)> ModelLibrary::build_meshes() {
    std::array<MeshData, static_cast<std::size_t>(MeshId::count)> meshes;
    // Slots are found by id, not by position, so the order of the steps below is free. An id that
    // gets no mesh here keeps an empty one.
    const auto at = [&](MeshId id) -> MeshData& { return meshes[static_cast<std::size_t>(id)]; };
    // One builder serves the four primitives because take leaves it empty each time. Its colour
    // would survive take, but it is never set here, so they stay white and fully tinted.
    MeshBuilder b;
    b.box(glm::mat4(1.0f));
    at(MeshId::box) = b.take();
    b.cylinder(glm::mat4(1.0f), round_segments);
    at(MeshId::cylinder) = b.take();
    b.sphere(glm::mat4(1.0f), round_segments, 10);
    at(MeshId::sphere) = b.take();
    b.cone(glm::mat4(1.0f), round_segments);
    at(MeshId::cone) = b.take();
    at(MeshId::wheel) = wheel_mesh();
    at(MeshId::arrow) = arrow_mesh();
    at(MeshId::traffic_cone) = traffic_cone_mesh();
    return meshes;
}

}  // namespace bw
