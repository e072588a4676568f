/*
 * Assembles the places on a route that react to a bus: each is one object with a tag, a box
 * trigger and a thin coloured slab on the ground. Stop and drop zones go through the same steps,
 * first the zone itself, then its passengers, then its arrow, and that order fixes the order of
 * the children. Passengers and arrow are placed in the zone's own frame, so they move and turn
 * with it.
 */
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/ZoneBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/render/MapMarker.h"
#include "platform/render/Visual.h"
#include "scenes/prefabs/PassengerBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include <array>

namespace busway {

namespace {

constexpr float trigger_height = 4.0f;
// Higher than the trigger's top at 4, so the arrow floats clear of the box.
constexpr float arrow_height = 5.0f;
/// Passengers wait this far to the right of the bay's centre line: on the kerb, clear of the bus.
constexpr float kerb_offset = 3.2f;
constexpr float queue_spacing = 1.1f;
/// The bus is held as its front enters the bay, so its door stops this far behind the bay's back
/// edge; the queue starts there and runs forward.
constexpr float door_behind_front = 1.6f;

constexpr std::array<glm::vec4, 5> clothes{{
    {0.80f, 0.25f, 0.20f, 1.0f},
    {0.20f, 0.45f, 0.80f, 1.0f},
    {0.25f, 0.65f, 0.30f, 1.0f},
    {0.85f, 0.70f, 0.20f, 1.0f},
    {0.55f, 0.30f, 0.65f, 1.0f},
}};

// Position and heading are relative to `parent`; `data.size.y` is the bay's length along local z,
// not a height.
bw::Object& zone(bw::Engine& engine, bw::Object& parent, const ZoneData& data, const std::string& name,
                 std::string_view tag, const std::string& model, glm::vec4 colour) {
    bw::Object& object = engine.create(name, &parent);
    object.set_tag(tag);
    object.set_local_position({data.position.x, 0.0f, data.position.y});
    object.set_local_rotation(glm::angleAxis(glm::radians(data.heading), glm::vec3(0, 1, 0)));
    bw::Collider& trigger = object.add<bw::Collider>();
    // The box is placed by its middle, so it is raised by half its height to stand on the ground,
    // from 0 to 4 instead of -2 to 2.
    trigger.set_box({data.size.x, trigger_height, data.size.y}, {0.0f, trigger_height / 2, 0.0f});
    trigger.set_trigger(true);
    // The light and road probes look through a zone.
    object.set_layer(bw::ignore_raycast_layer);
    bw::Visual& visual = object.add<bw::Visual>();
    visual.model = model;
    visual.size = {data.size.x, 0.04f, data.size.y};
    visual.colour = colour;
    return object;
}

void passengers(bw::Engine& engine, bw::Object& zone, const ZoneData& data, bool active) {
    // Local z of the first in the queue. A bay 12 long gives -6 - 1.6 = -7.6, and the next two
    // stand at -6.5 and -5.4.
    const float first = -data.size.y / 2 - door_behind_front;
    for (int i = 0; i < data.passengers; ++i) {
        // Odd passengers stand 0.4 further out, at 3.6 instead of 3.2, which staggers the line.
        const glm::vec3 spot{kerb_offset + 0.4f * static_cast<float>(i % 2), 0.0f, first + queue_spacing * static_cast<float>(i)};
        // Colours repeat after five: passenger 5 wears the same as passenger 0.
        const glm::vec4 colour = clothes[static_cast<std::size_t>(i) % clothes.size()];
        build_passenger(engine, zone, "Passenger" + std::to_string(i), spot, colour).set_active(active);
    }
}

void arrow(bw::Engine& engine, bw::Object& zone) {
    bw::Object& marker = engine.create("Arrow_Anim", &zone);
    marker.set_local_position({0.0f, arrow_height, 0.0f});
    bw::Visual& visual = marker.add<bw::Visual>();
    visual.model = "arrow";
    visual.size = {1.5f, 2.0f, 1.5f};
    visual.colour = {1.0f, 0.85f, 0.1f, 1.0f};
}

}  // namespace

bw::Object& build_stop_zone(bw::Engine& engine, bw::Object& parent, const ZoneData& data, const std::string& name) {
    bw::Object& stop = zone(engine, parent, data, name, tags::bus_stop, "stop_zone", {0.95f, 0.8f, 0.15f, 1.0f});
    passengers(engine, stop, data, true);
    arrow(engine, stop);
    stop.add<bw::MapMarker>().kind = bw::MapMarker::Kind::stop;
    return stop;
}

bw::Object& build_drop_zone(bw::Engine& engine, bw::Object& parent, const ZoneData& data, const std::string& name) {
    bw::Object& drop = zone(engine, parent, data, name, tags::drop, "drop_zone", {0.2f, 0.75f, 0.95f, 1.0f});
    // Each passenger gets its own inactive flag, so switching the zone on later does not show
    // them.
    passengers(engine, drop, data, false);
    arrow(engine, drop);
    drop.add<bw::MapMarker>().kind = bw::MapMarker::Kind::drop;
    drop.set_active(false);
    return drop;
}

bw::Object& build_refuel_point(bw::Engine& engine, bw::Object& parent, glm::vec2 at, const std::string& name) {
    constexpr glm::vec3 size{6.0f, 5.0f, 4.0f};
    // Never rotated, so the 6 by 4 footprint stays along the parent's axes.
    bw::Object& point = engine.create(name, &parent);
    point.set_tag(tags::signal);
    point.set_local_position({at.x, 0.0f, at.y});
    bw::Collider& trigger = point.add<bw::Collider>();
    trigger.set_box(size, {0.0f, size.y / 2, 0.0f});
    trigger.set_trigger(true);
    point.set_layer(bw::ignore_raycast_layer);
    bw::Visual& look = point.add<bw::Visual>();
    look.model = "refuel";
    look.size = {size.x, 0.04f, size.z};
    look.colour = {0.85f, 0.15f, 0.1f, 1.0f};
    return point;
}

}  // namespace busway
