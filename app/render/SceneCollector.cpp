#include "app/render/SceneCollector.h"

#include "app/render/VehicleModels.h"

#include "platform/audio/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Visual.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bw {

namespace {
constexpr float door_speed = 2.5f;  ///< share of the travel per second
constexpr float model_margin = 4.0f;  ///< m that composed models may reach beyond their box

glm::mat4 local_matrix(const Object& object) {
    return glm::scale(glm::translate(glm::mat4(1.0f), object.local_position()) * glm::mat4_cast(object.local_rotation()),
                      object.local_scale());
}

std::uint64_t key_of(const Object& object) {
    return (static_cast<std::uint64_t>(object.id().generation) << 32) | object.id().index;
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

const VehicleController* built_vehicle(const Object& object) {
    const auto* vehicle = object.get<VehicleController>();
    return vehicle != nullptr && !vehicle->wheels().empty() ? vehicle : nullptr;
}

bool flag_in_subtree(const Object& object, std::string_view flag) {
    if (const auto* animator = object.get<Animator>(); animator != nullptr && animator->get_bool(flag)) return true;
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (object.child(i).active_in_hierarchy() && flag_in_subtree(object.child(i), flag)) return true;
    }
    return false;
}

bool flag_here_or_above(const Object& object, std::string_view flag) {
    for (const Object* at = &object; at != nullptr; at = at->parent()) {
        if (const auto* animator = at->get<Animator>()) return animator->get_bool(flag);
    }
    return false;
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

/// The lit phase: the phase objects (tagged by colour) that are active; green where a light has none.
LightPhase light_phase(const Object& object) {
    bool any_phase = false;
    LightPhase lit = LightPhase::dark;
    const auto look = [&](const auto& self, const Object& at) -> void {
        const std::string& tag = at.tag();
        const LightPhase phase = tag == "red" ? LightPhase::red
                                 : tag == "yellow" ? LightPhase::yellow
                                 : tag == "green" ? LightPhase::green
                                                  : LightPhase::dark;
        if (phase != LightPhase::dark) {
            any_phase = true;
            if (at.active_in_hierarchy() && (lit == LightPhase::dark || phase < lit)) lit = phase;
        }
        for (std::size_t i = 0; i < at.child_count(); ++i) self(self, at.child(i));
    };
    look(look, object);
    return any_phase ? lit : LightPhase::green;
}

/// The distinct axle positions of a vehicle along a body placed `body_z` along it, front first.
std::vector<float> axles_of(const VehicleController& vehicle, float body_z) {
    std::vector<float> axles;
    for (const auto& wheel : vehicle.tuning.wheels) {
        const float z = wheel.connection.z - body_z;
        if (std::none_of(axles.begin(), axles.end(), [z](float a) { return std::abs(a - z) < 0.05f; })) axles.push_back(z);
    }
    std::sort(axles.begin(), axles.end(), std::greater<>());
    return axles;
}

std::vector<WheelPose> wheel_poses(const VehicleController& vehicle) {
    std::vector<WheelPose> poses;
    const std::vector<WheelState> states = vehicle.wheels();
    for (std::size_t i = 0; i < states.size(); ++i) {
        const float radius = i < vehicle.tuning.wheels.size() ? vehicle.tuning.wheels[i].radius : 0.5f;
        poses.push_back({states[i].centre, radius, 0.35f, states[i].steer_degrees, states[i].spin_degrees});
    }
    return poses;
}
}  // namespace

void SceneCollector::collect(const Engine& engine, const std::vector<DrawTarget>& targets, double real_seconds) {
    time_ = engine.clock().time;
    real_seconds_ = real_seconds;
    roads_.clear();
    for (const auto& root : engine.roots()) visit(*root, glm::mat4(1.0f), targets, false);
    deliver_roads(targets);
}

void SceneCollector::visit(const Object& object, const glm::mat4& parent_world, const std::vector<DrawTarget>& targets,
                           bool under_vehicle) {
    if (!object.active_in_hierarchy()) return;
    const glm::mat4 world = parent_world * local_matrix(object);
    const auto* visual = object.get<Visual>();
    // Wheels of a built vehicle are drawn from its controller, where they really are.
    const bool skipped = visual != nullptr && under_vehicle && visual->model == "wheel";
    const VehicleController* vehicle = built_vehicle(object);
    if (visual != nullptr && visual->enabled() && !skipped) {
        draw(object, *visual, world, targets, under_vehicle || vehicle != nullptr);
    }
    if (vehicle != nullptr) draw_wheels(*vehicle, world, targets);
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        visit(object.child(i), world, targets, under_vehicle || vehicle != nullptr);
    }
}

void SceneCollector::draw_wheels(const VehicleController& vehicle, const glm::mat4& world,
                                 const std::vector<DrawTarget>& targets) {
    scratch_.clear();
    PartSink sink(scratch_, world, 0.0f);
    float reach = 0.0f;
    for (const WheelPose& wheel : wheel_poses(vehicle)) {
        add_wheel(wheel, sink);
        reach = std::max(reach, glm::length(wheel.centre) + wheel.radius);
    }
    deliver(targets, glm::vec3(world[3]), reach * largest_scale(world) + 1.0f);
}

void SceneCollector::draw(const Object& object, const Visual& visual, const glm::mat4& world,
                          const std::vector<DrawTarget>& targets, bool wheels_elsewhere) {
    if (visual.model == "road") add_road(visual, world);
    ModelInput input{object, visual};
    input.time = time_;
    const std::string& model = visual.model;
    if (model == "bus" || model == "traffic_car") {
        input.draws_door = !part_nearby(object, {"door", "bus_door"});
        input.draws_wheels = !wheels_elsewhere && !part_nearby(object, {"wheel"});
        const Object* parent = object.parent();
        const Object& vehicle = parent != nullptr && parent->get<VehicleController>() != nullptr ? *parent : object;
        input.door_open = door_openness(object, flag_in_subtree(vehicle, "isdoor"));
        if (const auto* controller = vehicle.get<VehicleController>(); controller != nullptr && &vehicle != &object) {
            input.axles = axles_of(*controller, object.local_position().z);
        }
    } else if (model == "door" || model == "bus_door") {
        input.door_open = door_openness(object, flag_here_or_above(object, "isdoor"));
    }
    input.walking = model == "passenger" && flag_here_or_above(object, "iswalk");
    if (model == "traffic_light") input.light = light_phase(object);

    scratch_.clear();
    PartSink sink(scratch_, world, seed_of(object));
    library_.compose(input, sink);
    const float radius = 0.5f * glm::length(visual.size) * largest_scale(world) + model_margin;
    deliver(targets, glm::vec3(world[3]), radius);
}

void SceneCollector::deliver(const std::vector<DrawTarget>& targets, glm::vec3 centre, float radius) {
    for (const DrawTarget& target : targets) {
        if (!target.frustum->sees_sphere(centre, radius)) continue;
        for (const Part& part : scratch_) {
            if (!target.shadow_casters_only || part.casts_shadow) target.list->add(part);
        }
    }
}

float SceneCollector::door_openness(const Object& object, bool open) {
    float& openness = doors_[key_of(object)];
    const float step = door_speed * static_cast<float>(real_seconds_);
    openness = open ? std::min(1.0f, openness + step) : std::max(0.0f, openness - step);
    return openness;
}

void SceneCollector::add_road(const Visual& visual, const glm::mat4& world) {
    const glm::vec3 centre(world[3]);
    const glm::vec3 along(world * glm::vec4(0, 0, 1, 0));
    const glm::vec3 across(world * glm::vec4(1, 0, 0, 0));
    const glm::vec2 flat(along.x, along.z);
    if (glm::length(flat) < 1e-4f) return;
    const float length = visual.size.z * glm::length(along);
    const glm::vec2 direction = glm::normalize(flat);
    const glm::vec2 start = glm::vec2(centre.x, centre.z) - direction * (length * 0.5f);
    const float top = centre.y + visual.size.y * 0.5f * glm::length(glm::vec3(world[1]));
    roads_.push_back({start, direction, length, visual.size.x * glm::length(across) * 0.5f, top});
}

void SceneCollector::deliver_roads(const std::vector<DrawTarget>& targets) {
    if (roads_.empty()) return;
    const std::vector<Part> pieces = RoadLayout(roads_).parts();
    for (const Part& piece : pieces) {
        scratch_.assign(1, piece);
        const glm::vec3 size{glm::length(glm::vec3(piece.model[0])), glm::length(glm::vec3(piece.model[1])),
                             glm::length(glm::vec3(piece.model[2]))};
        deliver(targets, glm::vec3(piece.model[3]), 0.5f * glm::length(size));
    }
}

}  // namespace bw
