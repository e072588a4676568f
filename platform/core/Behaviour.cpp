/*
 * Turns changes of the object's activity and the enabled flag into the script's life calls, and
 * looks up routines, methods and fields by their declared names. Both change hooks end in
 * refresh_live(), which compares the wanted state with `live_`, so a repeated notification calls
 * nothing twice. Detaching closes that life and then withdraws the behaviour's routines and
 * invokes from the scheduler.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

#include <cassert>

namespace bw {

void Behaviour::on_attached() { engine().register_behaviour(*this); }

void Behaviour::on_hierarchy_active(bool active) {
    // Routines belong to the object's activity, not to the behaviour's enabled flag.
    if (!active) stop_all_routines();
    refresh_live();
}

void Behaviour::on_enabled_changed() { refresh_live(); }

void Behaviour::on_detached() {
    if (live_) {
        live_ = false;
        on_disable();
    }
    // A behaviour whose object was never active has not awoken, so it hears no on_destroy either.
    if (awoken_) on_destroy();
    // Comes after the callbacks, so that routines and invokes started in on_disable or on_destroy
    // are withdrawn too.
    stop_all_routines();
    engine().scheduler().cancel_invokes(*this);
    if (script_type().clear_instance) script_type().clear_instance(*this);
}

// The enabled flag plays no part in awake(): a disabled behaviour on an active object still
// awakes, but gets no on_enable.
void Behaviour::refresh_live() {
    if (!object().active_in_hierarchy()) {
        if (live_) {
            live_ = false;
            on_disable();
        }
        return;
    }
    if (!awoken_) {
        // Set before the call, since awake() may switch `enabled` and so re-enter here; it must
        // not run twice.
        awoken_ = true;
        awake();
    }
    // Read only after awake(), which may have disabled the behaviour or deactivated or doomed its
    // object.
    const bool live = enabled() && object().active_in_hierarchy() && !object().destroy_pending();
    if (live == live_) return;
    live_ = live;
    if (live) on_enable();
    else on_disable();
}

RoutineHandle Behaviour::start_routine(std::string_view name) {
    const ScriptType::RoutineEntry* entry = script_type().find_routine(name);
    if (entry == nullptr) {
        engine().log_error(script_type().name + " has no routine \"" + std::string(name) + "\"");
        return {};
    }
    // An inactive object runs no routines, as it would be stopped at once.
    if (!object().active_in_hierarchy()) return {};
    return engine().scheduler().start(*this, entry->name, entry->make(*this));
}

void Behaviour::stop_routine(std::string_view name) { engine().scheduler().stop(*this, name); }

void Behaviour::stop_all_routines() { engine().scheduler().stop_all(*this); }

void Behaviour::invoke(std::string_view method, double delay) {
    // Checked when queued, so a wrong name is logged at the call rather than after the delay.
    if (script_type().find_method(method) == nullptr) {
        engine().log_error(script_type().name + " has no method \"" + std::string(method) + "\"");
        return;
    }
    engine().scheduler().invoke(*this, std::string(method), delay);
}

void Behaviour::log_once(std::string_view text) {
    if (logged_once_.contains(text)) return;
    logged_once_.emplace(text);
    engine().log(text);
}

void Behaviour::check_link(const void* address, bool missing, std::optional<std::size_t> element) {
    // Looked up even when the link is bound, so an undeclared field is reported either way;
    // element 2 of a missing `lamp` in `Horn` reads "Horn.lamp[2]".
    const std::string* field = declared_name(address);
    if (field == nullptr || !missing) return;
    std::string name = script_type().name + "." + *field;
    if (element) name += "[" + std::to_string(*element) + "]";
    log_once(name + " is not bound; skipped");
}

void Behaviour::check_instance(const ScriptType& type, const void* slot, bool missing) {
    if (type.instance_slot != slot) {
        report_undeclared(script_type().name + " reaches an instance of " + type.name +
                          " that its describe() does not declare");
        return;
    }
    if (missing) log_once(type.name + ".instance is not bound; skipped");
}

std::string Behaviour::field_name_at(const void* address) {
    const std::string* field = declared_name(address);
    return script_type().name + "." + (field != nullptr ? *field : "<undeclared field>");
}

const std::string* Behaviour::declared_name(const void* address) {
    const ScriptType& type = script_type();
    if (const ScriptType::Field* field = type.field_at(*this, address)) return &field->name;
    const auto offset = static_cast<const char*>(address) - reinterpret_cast<const char*>(this);
    report_undeclared(type.name + " reaches a field at byte " + std::to_string(offset) +
                      " that its describe() does not declare");
    return nullptr;
}

void Behaviour::report_undeclared(const std::string& text) {
    if (!logged_once_.contains(text)) {
        logged_once_.insert(text);
        engine().log_error(text);
    }
    // The negated literal is false, so with asserts on this stops every time, even when the log
    // line was already given.
    assert(!"a script reached a field or instance its describe() does not declare");
}

bool Behaviour::call(std::string_view method, std::optional<int> arg) {
    const ScriptType::Method* entry = script_type().find_method(method);
    if (entry == nullptr) return false;
    // A call without an argument passes 0.
    entry->call(*this, arg.value_or(0));
    return true;
}

}  // namespace bw
