/*
 * Implements a scene-tree node: its activity, child look-ups, pose and component attachment. Only
 * local transforms are stored, and world values are worked out on demand by recursing through the
 * parents, so moving a node needs no update of its descendants. The world setters convert back to
 * local space and report the change through `note_move`. Activity, by contrast, is cached per node
 * and pushed down the tree when it changes.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace bw {

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Object::~Object() = default;

Registry& Object::registry() const { return engine_.registry(); }

std::string Object::path() const {
    return parent_ == nullptr ? name_ : parent_->path() + "/" + name_;
}

// Setting the tag it already has skips `retag`, so the engine's tag lists are left untouched.
void Object::set_tag(std::string_view tag) {
    if (tag != tag_) engine_.retag(*this, tag);
}

// The change is traced even when an inactive ancestor keeps the hierarchy state as it was.
void Object::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    refresh_active(parent_ == nullptr || parent_->active_in_hierarchy());
    engine_.trace_active(*this);
}

void Object::refresh_active(bool parent_active) {
    const bool now = parent_active && active_self_;
    // Descendants depend on this node only through this state, so if it stands, the whole subtree
    // stands.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    // A behaviour woken here may add components or children (they wake on their own when added) or
    // switch this object again (the inner walk then tells everyone the newer state): walk by index
    // over what was here, and stop once the state has moved on.
    const std::size_t components = components_.size();
    for (std::size_t i = 0; i < components && active_in_hierarchy_ == now; ++i) {
        components_[i]->on_hierarchy_active(now);
    }
    const std::size_t children = children_.size();
    for (std::size_t i = 0; i < children && active_in_hierarchy_ == now; ++i) children_[i]->refresh_active(now);
}

Object* Object::find_child(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

// "Canvas/pause" finds child "Canvas", then "pause" below it. An empty path gives this object
// itself, and a missing step ends the loop with nullptr.
Object* Object::find_path(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at != nullptr) {
        const std::size_t slash = path.find('/');
        at = at->find_child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

void Object::set_local_euler(glm::vec3 degrees) {
    // Applied as Z, then X, then Y: roll, pitch, heading.
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    set_local_rotation(yaw * pitch * roll);
}

glm::mat4 Object::world_matrix() const {
    // Read right to left: a point is scaled, then turned, then moved, before the parent's matrix
    // applies.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::toMat4(local_rotation_) *
                      glm::scale(glm::mat4(1.0f), local_scale_);
    return parent_ == nullptr ? local : parent_->world_matrix() * local;
}

glm::vec3 Object::position() const {
    return parent_ == nullptr ? local_position_ : glm::vec3(parent_->world_matrix() * glm::vec4(local_position_, 1.0f));
}

void Object::set_position(glm::vec3 position) {
    // The inverse exists only while no ancestor has a zero scale on an axis.
    local_position_ =
        parent_ == nullptr ? position : glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(position, 1.0f));
    note_move();
}

glm::quat Object::rotation() const {
    return parent_ == nullptr ? local_rotation_ : parent_->rotation() * local_rotation_;
}

void Object::set_rotation(glm::quat rotation) {
    local_rotation_ = glm::normalize(parent_ == nullptr ? rotation : glm::inverse(parent_->rotation()) * rotation);
    note_move();
}

void Object::note_move() {
    // Descendants need no bump, since `pose_version` sums the counts up to the root.
    ++pose_changes_;
    if (fixed_colliders_below_ > 0) engine_.note_fixed_collider_move();
}

void Object::count_fixed_collider(int change) {
    // Counting on every ancestor lets `note_move` see from one number whether a move carries a
    // fixed collider along.
    for (Object* node = this; node != nullptr; node = node->parent_) node->fixed_colliders_below_ += change;
}

// The delta is turned but not scaled, so it stays in world metres.
void Object::translate(glm::vec3 local_delta) { set_position(position() + rotation() * local_delta); }

void Object::look_at(glm::vec3 target, glm::vec3 world_up) {
    const glm::vec3 direction = target - position();
    // Closer than about a micrometre there is no usable direction, and normalizing could give NaN.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::vec3 forward_dir = glm::normalize(direction);
    // Looking straight up or down: any up that is not parallel will do.
    glm::vec3 up_dir = std::abs(glm::dot(forward_dir, glm::normalize(world_up))) > 0.9999f ? glm::vec3(0, 0, 1) : world_up;
    const glm::vec3 right_dir = glm::normalize(glm::cross(up_dir, forward_dir));
    up_dir = glm::cross(forward_dir, right_dir);
    // The columns are where +X, +Y and +Z end up, so +Z lands on the target direction.
    set_rotation(glm::quat_cast(glm::mat3(right_dir, up_dir, forward_dir)));
}

void Object::rotate_around(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // A quarter turn about +Y through the origin takes (0, 0, 1) to (1, 0, 0).
    set_position(point + turn * (position() - point));
    set_rotation(turn * rotation());
}

// The owner and id are set before `add_with` runs `init`, so binding code can rely on them; waking
// waits until after it.
void Object::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    component->id_ = registry().add(component.get());
    components_.push_back(std::move(component));
}

void Object::wake(Component& component) {
    component.on_attached();
    // On an inactive object this call is left to `refresh_active`, once the object becomes active.
    if (active_in_hierarchy_) component.on_hierarchy_active(true);
}

}  // namespace bw
