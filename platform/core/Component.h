#pragma once

#include "platform/core/Ref.h"

namespace bw {

class Engine;
class Object;

/// Something attached to an object: a behaviour, a collider, a widget, a sound source. The object
/// owns it; it lives exactly as long as its object or until the object is destroyed.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Engine& engine() const;
    Registry& registry() const;
    Id id() const { return id_; }

    /// Components that can be switched off (behaviours, colliders) override `on_enabled_changed`.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;

protected:
    /// Called once the component has its object and its bound fields (see `Object::add_with`).
    virtual void on_attached() {}
    /// Called when the object's activity in the hierarchy changes, and after `on_attached` if active.
    virtual void on_hierarchy_active(bool /*active*/) {}
    virtual void on_enabled_changed() {}
    /// Called when the object is being destroyed, before the component is freed.
    virtual void on_detached() {}

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    Id id_{};
    bool enabled_ = true;
};

}  // namespace bw
