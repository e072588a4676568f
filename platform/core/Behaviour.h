#pragma once

#include "platform/core/Component.h"
#include "platform/time/RoutineHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
    virtual void update() { idle_phases_ |= idle_update; }
    virtual void fixed_update() { idle_phases_ |= idle_fixed_update; }
    virtual void late_update() { idle_phases_ |= idle_late_update; }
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

    /// Logs `text` the first time this behaviour reports it: a fault in the scene is named once,
    /// not every frame.
    void log_once(std::string_view text);
    /// Checks that `address` is a field describe() declares and, when its reference is `missing`,
    /// logs once "Class.field is not bound; skipped" ("Class.field[element]" for an element).
    void check_link(const void* address, bool missing, std::optional<std::size_t> element = std::nullopt);
    /// Checks that `slot` is the static instance `type` declares and, when it is `missing`, logs
    /// once "Class.instance is not bound; skipped".
    void check_instance(const ScriptType& type, const void* slot, bool missing);
    /// "Class.field" of the declared field at `address`.
    std::string field_name_at(const void* address);

private:
    friend class Engine;
    static constexpr std::uint8_t idle_update = 1;
    static constexpr std::uint8_t idle_fixed_update = 2;
    static constexpr std::uint8_t idle_late_update = 4;
    void refresh_live();
    /// The name describe() gives the field at `address`, nullptr (after an error) when it declares none.
    const std::string* declared_name(const void* address);
    /// Reaching a field or instance that describe() does not declare is a mistake in the script:
    /// an error in the log, and a stop in a debug build.
    void report_undeclared(const std::string& text);

    std::set<std::string, std::less<>> logged_once_;
    bool awoken_ = false;
    bool live_ = false;  ///< on_enable reported and on_disable not yet
    bool started_ = false;
    /// The calls of each frame or step that the class leaves as they are here, found at the first one:
    /// the main loop calls them no more.
    std::uint8_t idle_phases_ = 0;
};

/// Base of every script: `class Horn : public Script<Horn>` with `static constexpr const char*
/// script_name` and `static void describe(ScriptBuilder<Horn>&)`.
///
/// A script reaches what the scene bound through the member pointers of its declared fields, so
/// that a missing binding is logged under the name describe() gives it, once per behaviour:
/// `if (Image* gauge = linked(&Horn::gauge))`, `set_shown(&Horn::lamp, true)`. Another script's
/// field goes through that script: `Horn::instance->linked(&Horn::lamp)`.
template <class T>
class Script : public Behaviour {
public:
    const ScriptType& script_type() const final;

    /// The target of a declared field, or nullptr after one log line.
    template <class U>
    U* linked(Ref<U> T::*field);
    /// Element `index` of a declared array field, or nullptr after one log line naming the element
    /// ("Class.field[index]"), or the whole field while nothing is bound to it.
    template <class U>
    U* linked(std::vector<Ref<U>> T::*field, std::size_t index);
    /// The target of `copy`, a value of `field` kept from earlier (a routine keeps the zone it began
    /// at), or nullptr after one log line naming the field.
    template <class U>
    U* linked_copy(Ref<U> T::*field, const Ref<U>& copy);
    /// The live instance of script class `S`, reached through its declared slot (`&S::instance`), or
    /// nullptr after one log line of this behaviour.
    template <class S>
    S* linked(const Ref<S>* instance);
    /// Activates (`shown`) or deactivates the object of a declared field, if it is bound.
    void set_shown(ObjectRef T::*field, bool shown);
    /// Activates or deactivates child `child` of a declared field's object; a missing child is
    /// logged once.
    void set_child_shown(ObjectRef T::*field, std::size_t child, bool shown);
    /// "Class.field", for messages about what a bound object lacks.
    template <class M>
    std::string field_name(M T::*field) {
        return field_name_at(&(self().*field));
    }

private:
    T& self() { return static_cast<T&>(*this); }
};

}  // namespace bw

#include "platform/core/Object.h"
#include "platform/core/ScriptType.h"

namespace bw {

template <class T>
const ScriptType& Script<T>::script_type() const {
    return ScriptType::of<T>();
}

template <class T>
template <class U>
U* Script<T>::linked(Ref<U> T::*field) {
    const Ref<U>& ref = self().*field;
    U* target = ref.get();
    check_link(&ref, target == nullptr);
    return target;
}

template <class T>
template <class U>
U* Script<T>::linked(std::vector<Ref<U>> T::*field, std::size_t index) {
    const std::vector<Ref<U>>& refs = self().*field;
    U* target = index < refs.size() ? refs[index].get() : nullptr;
    check_link(&refs, target == nullptr, refs.empty() ? std::nullopt : std::optional<std::size_t>(index));
    return target;
}

template <class T>
template <class U>
U* Script<T>::linked_copy(Ref<U> T::*field, const Ref<U>& copy) {
    U* target = copy.get();
    check_link(&(self().*field), target == nullptr);
    return target;
}

template <class T>
template <class S>
S* Script<T>::linked(const Ref<S>* instance) {
    S* live = instance->get();
    check_instance(ScriptType::of<S>(), instance, live == nullptr);
    return live;
}

template <class T>
void Script<T>::set_shown(ObjectRef T::*field, bool shown) {
    if (Object* target = linked(field)) target->set_active(shown);
}

template <class T>
void Script<T>::set_child_shown(ObjectRef T::*field, std::size_t child, bool shown) {
    Object* parent = linked(field);
    if (parent == nullptr) return;
    if (child < parent->child_count()) parent->child(child).set_active(shown);
    else log_once(field_name(field) + " has no child " + std::to_string(child) + "; skipped");
}

}  // namespace bw
