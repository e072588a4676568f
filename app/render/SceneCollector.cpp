#include "app/render/SceneCollector.h"

#include "app/render/MapMarkers.h"
#include "app/render/SkyLighting.h"
#include "app/render/VehicleModels.h"

#include "platform/core/Engine.h"
#include "platform/render/DoorState.h"
#include "platform/render/FireState.h"
#include "platform/render/LightState.h"
#include "platform/render/MapMarker.h"
#include "platform/render/TerrainSurface.h"
#include "platform/render/Visual.h"
#include "platform/render/WalkState.h"
#include "platform/render/WheelPoses.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bw {

namespace {
constexpr float model_margin = 4.0f;  ///< m that composed models may reach beyond their box
constexpr float map_marker_height = 40.0f;  ///< m above its object
/// Markers' size on a map that shows 60 m from its middle to its top: big enough to read at a glance.
constexpr float map_marker_scale = 1.6f;

glm::mat4 local_matrix(const Object& object) {
    return glm::scale(glm::translate(glm::mat4(1.0f), object.local_position()) * glm::mat4_cast(object.local_rotation()),
                      object.local_scale());
}

float seed_of(const Object& object) {
    std::uint32_t h = object.id().index * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10007u) / 10007.0f;
}

float largest_scale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

/// The component of the object itself or, lacking one, of its nearest ancestor that has one: a
/// state set on a prefab's root reaches all of its parts.
template <class State>
const State* nearest(const Object& object) {
    for (const Object* at = &object; at != nullptr; at = at->parent()) {
        if (const auto* state = at->get<State>()) return state;
    }
    return nullptr;
}

/// The object's wheel poses, once its mover has placed them.
const WheelPoses* placed_wheels(const Object& object) {
    const auto* poses = object.get<WheelPoses>();
    return poses != nullptr && !poses->wheels.empty() ? poses : nullptr;
}

bool is_model(const Object& object, std::initializer_list<std::string_view> models) {
    const auto* visual = object.get<Visual>();
    return visual != nullptr && std::find(models.begin(), models.end(), visual->model) != models.end();
}

/// True when a child of the object, or of its parent, is drawn as one of `models`: the parts a
/// vehicle's body leaves to them.
bool part_nearby(const Object& object, std::initializer_list<std::string_view> models) {
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (is_model(object.child(i), models)) return true;
    }
    const Object* parent = object.parent();
    if (parent == nullptr) return false;
    for (std::size_t i = 0; i < parent->child_count(); ++i) {
        if (is_model(parent->child(i), models)) return true;
    }
    return false;
}

/// The lit lamp: the light's phase; green for a light that nothing runs.
LightPhase light_phase(const Object& object) {
    const auto* state = nearest<LightState>(object);
    return state != nullptr ? state->phase : LightPhase::green;
}

/// The distinct axle positions of placed wheels along a body placed `body_z` along their vehicle,
/// front first.
std::vector<float> axles_of(const WheelPoses& poses, float body_z) {
    std::vector<float> axles;
    for (const WheelPose& wheel : poses.wheels) {
        const float z = wheel.centre.z - body_z;
        if (std::none_of(axles.begin(), axles.end(), [z](float a) { return std::abs(a - z) < 0.05f; })) axles.push_back(z);
    }
    std::sort(axles.begin(), axles.end(), std::greater<>());
    return axles;
}
}  // namespace

void SceneCollector::collect(const Engine& engine, const std::vector<DrawTarget>& targets) {
    time_ = engine.clock().time;
    const SkyState* sky = active_sky(engine);
    lights_on_ = sky != nullptr && sky->lights_on;
    for (const auto& root : engine.roots()) visit(*root, glm::mat4(1.0f), targets, false);
}

void SceneCollector::visit(const Object& object, const glm::mat4& parent_world, const std::vector<DrawTarget>& targets,
                           bool under_placed_wheels) {
    if (!object.active_in_hierarchy()) return;
    const glm::mat4 world = parent_world * local_matrix(object);
    const auto* visual = object.get<Visual>();
    // Wheels that a mover places are drawn where it put them, in place of the vehicle's wheel parts.
    const bool skipped = visual != nullptr && under_placed_wheels && visual->model == "wheel";
    const WheelPoses* wheels = placed_wheels(object);
    const bool wheels_elsewhere = under_placed_wheels || wheels != nullptr;
    if (visual != nullptr && visual->enabled() && !skipped) draw(object, *visual, world, targets, wheels_elsewhere);
    if (wheels != nullptr) draw_wheels(*wheels, world, targets);
    if (const auto* marker = object.get<MapMarker>(); marker != nullptr && marker->enabled()) {
        draw_marker(*marker, world, targets);
    }
    if (const auto* surface = object.get<TerrainSurface>(); surface != nullptr && surface->enabled()) {
        draw_surface(*surface, world, targets);
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) visit(object.child(i), world, targets, wheels_elsewhere);
}

void SceneCollector::draw_wheels(const WheelPoses& wheels, const glm::mat4& world,
                                 const std::vector<DrawTarget>& targets) {
    scratch_.clear();
    PartSink sink(scratch_, world, 0.0f);
    float reach = 0.0f;
    for (const WheelPose& wheel : wheels.wheels) {
        add_wheel(wheel, sink);
        reach = std::max(reach, glm::length(wheel.centre) + wheel.radius);
    }
    deliver(targets, glm::vec3(world[3]), reach * largest_scale(world) + 1.0f);
}

void SceneCollector::draw_marker(const MapMarker& marker, const glm::mat4& world,
                                 const std::vector<DrawTarget>& targets) {
    const glm::vec3 at(world[3]);
    const glm::vec3 ahead(world * glm::vec4(0, 0, 1, 0));
    const float heading = glm::length(glm::vec2(ahead.x, ahead.z)) > 1e-4f ? std::atan2(ahead.x, ahead.z) : 0.0f;
    for (const DrawTarget& target : targets) {
        if (target.map_scale <= 0.0f) continue;
        // High over the roofs and level, so the map's own picture never covers a marker.
        const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), {at.x, at.y + map_marker_height, at.z}),
                                            heading, glm::vec3(0, 1, 0)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(target.map_scale * map_marker_scale));
        scratch_.clear();
        PartSink sink(scratch_, place, 0.0f);
        compose_map_marker(marker.kind, sink);
        if (!target.frustum->sees_sphere(glm::vec3(place[3]), 10.0f * target.map_scale * map_marker_scale)) continue;
        for (const Part& part : scratch_) target.list->add(part);
    }
}

void SceneCollector::draw_surface(const TerrainSurface& surface, const glm::mat4& world,
                                  const std::vector<DrawTarget>& targets) {
    if (surface.heights.empty()) return;
    const auto [low, high] = std::minmax_element(surface.heights.begin(), surface.heights.end());
    const glm::vec3 half{static_cast<float>(surface.columns - 1) * surface.spacing / 2, (*high - *low) / 2,
                         static_cast<float>(surface.rows - 1) * surface.spacing / 2};
    const glm::vec3 centre(world * glm::vec4(half.x, *low + half.y, half.z, 1.0f));
    const float radius = glm::length(half) * largest_scale(world);
    for (const DrawTarget& target : targets) {
        if (!target.shadow_casters_only && target.frustum->sees_sphere(centre, radius)) {
            target.list->add_surface({&surface, world});
        }
    }
}

void SceneCollector::draw(const Object& object, const Visual& visual, const glm::mat4& world,
                          const std::vector<DrawTarget>& targets, bool wheels_elsewhere) {
    ModelInput input{object, visual};
    input.time = time_;
    input.lights_on = lights_on_;
    const std::string& model = visual.model;
    if (model == "bus" || model == "traffic_car") {
        input.draws_door = !part_nearby(object, {"door", "bus_door"});
        input.draws_wheels = !wheels_elsewhere && !part_nearby(object, {"wheel"});
        const Object* parent = object.parent();
        if (const WheelPoses* wheels = parent != nullptr ? placed_wheels(*parent) : nullptr) {
            input.axles = axles_of(*wheels, object.local_position().z);
        }
    }
    if (const auto* door = nearest<DoorState>(object)) input.door_open = door->openness(time_);
    if (const auto* walk = nearest<WalkState>(object)) input.walking = walk->walking;
    if (model == "traffic_light") input.light = light_phase(object);
    if (const auto* fire = nearest<FireState>(object); fire != nullptr && model == "fire") {
        input.fire = fire->stage;
        input.fire_age = std::max(0.0, time_ - fire->since);
    }

    scratch_.clear();
    PartSink sink(scratch_, world, seed_of(object));
    library_.compose(input, sink);
    const glm::vec3 centre(world[3]);
    float radius = 0.5f * glm::length(visual.size) * largest_scale(world) + model_margin;
    // A model may reach far beyond its box (the smoke over a fire): it stays in view while any part does.
    for (const Part& part : scratch_) {
        const float part_reach = 0.5f * largest_scale(part.model) * std::sqrt(3.0f);
        radius = std::max(radius, glm::length(glm::vec3(part.model[3]) - centre) + part_reach);
    }
    deliver(targets, centre, radius);
}

bool DrawTarget::keeps(const Part& part, float size) const {
    if (detail <= 0.0f && detail_floor <= 0.0f) return true;
    if (part.material == Material::glow) return true;
    const float smallest = detail * glm::length(glm::vec3(part.model[3]) - eye) + detail_floor;
    return size >= smallest;
}

void SceneCollector::deliver(const std::vector<DrawTarget>& targets, glm::vec3 centre, float radius) {
    for (const DrawTarget& target : targets) {
        if (!target.frustum->sees_sphere(centre, radius)) continue;
        for (const Part& part : scratch_) {
            if (target.shadow_casters_only && !part.casts_shadow) continue;
            if (target.keeps(part, largest_scale(part.model))) target.list->add(part);
        }
    }
}

}  // namespace bw
