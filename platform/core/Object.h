#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class Engine;
class Component;

/// Layer whose colliders ray casts never see.
inline constexpr int ignore_raycast_layer = 2;
/// The tag of an object given none.
inline constexpr std::string_view untagged = "Untagged";

/// A node of a scene tree. Axes: +X right, +Y up, +Z forward; distances in metres, angles in degrees
/// where a function takes them. Created and destroyed only through `Engine`; parents own children.
class Object {
public:
    Object(Engine& engine, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Engine& engine() const { return engine_; }
    Registry& registry() const;
    Id id() const { return id_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string_view tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    /// Slash-separated names from the root, for logs and the trace.
    std::string path() const;

    bool active_self() const { return active_self_; }
    /// Active when it and all its ancestors are active.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    /// Kept alive across scene loads (only meaningful on roots).
    bool survives_scene_change() const { return survives_scene_change_; }
    void keep_across_scenes() { survives_scene_change_ = true; }
    bool destroy_pending() const { return destroy_pending_; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Object& child(std::size_t index) const { return *children_.at(index); }
    /// Direct child by name, or nullptr.
    Object* find_child(std::string_view name) const;
    /// Descendant by slash-separated path of names ("Canvas/pause/resume"), or nullptr.
    Object* find_path(std::string_view path) const;

    // Transform, local to the parent.
    glm::vec3 local_position() const { return local_position_; }
    void set_local_position(glm::vec3 position) {
        local_position_ = position;
        note_move();
    }
    glm::quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(glm::quat rotation) {
        local_rotation_ = glm::normalize(rotation);
        note_move();
    }
    void set_local_euler(glm::vec3 degrees);
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_scale(glm::vec3 scale) {
        local_scale_ = scale;
        note_move();
    }
    /// Changes whenever the world pose or scale may have changed (the count of this object's and its
    /// ancestors' transform changes), so that a reader can tell a pose it has already worked out.
    std::uint64_t pose_version() const {
        return parent_ == nullptr ? pose_changes_ : parent_->pose_version() + pose_changes_;
    }
    /// Counts a fixed (standalone) collider on this object joining (+1) or leaving (-1) a physics
    /// world, on it and its ancestors, so that their moves are told to the engine.
    void count_fixed_collider(int change);

    // Transform in world space.
    glm::vec3 position() const;
    void set_position(glm::vec3 position);
    glm::quat rotation() const;
    void set_rotation(glm::quat rotation);
    glm::mat4 world_matrix() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    /// Moves along the object's own axes.
    void translate(glm::vec3 local_delta);
    /// Turns the object so that +Z points at `target` (world), keeping `world_up` up.
    void look_at(glm::vec3 target, glm::vec3 world_up = {0, 1, 0});
    /// Turns the object about a world axis through a world point, moving it along.
    void rotate_around(glm::vec3 point, glm::vec3 axis, float degrees);

    // Components.
    template <class T>
    T& add();
    /// Adds a component, runs `init` on it (binding fields) and only then wakes it.
    template <class T, class Init>
        requires std::is_invocable_v<Init, T&>
    T& add_with(Init&& init);
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children() const;
    template <class T>
    std::vector<T*> get_all_in_children() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    void attach(std::unique_ptr<Component> component);
    void wake(Component& component);
    void refresh_active(bool parent_active);
    /// Bumps the pose count and, when a fixed collider lies at or below, the engine's count of such moves.
    void note_move();

    Engine& engine_;
    Id id_{};
    std::string name_;
    std::string tag_{untagged};
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool survives_scene_change_ = false;
    bool destroy_pending_ = false;
    Object* parent_ = nullptr;
    std::uint64_t birth_ = 0;  ///< objects the engine created before this one: its place among its siblings
    std::uint64_t pose_changes_ = 0;
    int fixed_colliders_below_ = 0;  ///< fixed colliders in a world on this object and its descendants
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
};

}  // namespace bw

#include "platform/core/Component.h"

namespace bw {

template <class T>
T& Object::add() {
    return add_with<T>([](T&) {});
}

template <class T, class Init>
    requires std::is_invocable_v<Init, T&>
T& Object::add_with(Init&& init) {
    auto owned = std::make_unique<T>();
    T& component = *owned;
    attach(std::move(owned));
    init(component);
    wake(component);
    return component;
}

template <class T>
T* Object::get() const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
T* Object::get_in_children() const {
    if (T* own = get<T>()) return own;
    for (const auto& child : children_) {
        if (T* found = child->get_in_children<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::get_all_in_children() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    for (const auto& child : children_) {
        for (T* typed : child->get_all_in_children<T>()) found.push_back(typed);
    }
    return found;
}

}  // namespace bw
