#pragma once

#include "platform/core/Component.h"
#include "platform/time/RoutineHandle.h"

#include <optional>
#include <string_view>

namespace bw {

class Collider;
struct Collision;
class ScriptType;

/// A game script attached to an object. The main loop calls, in this order of a life:
/// `awake` (the first time its object is active), `on_enable` (each time it becomes active and
/// enabled), `start` (once, before its first `update`), then per frame `update` and `late_update`,
/// per physics step `fixed_update` and the trigger and collision callbacks, then `on_disable` and
/// `on_destroy`. Derive through `Script<T>`, which supplies the class's `ScriptType`.
class Behaviour : public Component {
public:
    virtual const ScriptType& script_type() const = 0;

    bool started() const { return started_; }

    /// Starts a declared routine by name, one of several copies if need be; its handle reads done once it is over.
    RoutineHandle start_routine(std::string_view name);
    /// Stops every running copy of that routine.
    void stop_routine(std::string_view name);
    void stop_all_routines();
    /// Calls a declared method by name after `delay` seconds of game time; it fires even if the
    /// object went inactive meanwhile, and never once the object is destroyed.
    void invoke(std::string_view method, double delay);
    /// Calls a declared method by name now; false when there is no such method.
    bool call(std::string_view method, std::optional<int> arg = std::nullopt);

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}

protected:
    void on_attached() override;
    void on_hierarchy_active(bool active) override;
    void on_enabled_changed() override;
    void on_detached() override;

private:
    friend class Engine;
    void refresh_live();

    bool awoken_ = false;
    bool live_ = false;  ///< on_enable reported and on_disable not yet
    bool started_ = false;
};

/// Base of every script: `class Horn : public Script<Horn>` with `static constexpr const char*
/// script_name` and `static void describe(ScriptBuilder<Horn>&)`.
template <class T>
class Script : public Behaviour {
public:
    const ScriptType& script_type() const final;
};

}  // namespace bw

#include "platform/core/ScriptType.h"

namespace bw {
template <class T>
const ScriptType& Script<T>::script_type() const {
    return ScriptType::of<T>();
}
}  // namespace bw
