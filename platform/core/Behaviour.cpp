#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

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
    if (awoken_) on_destroy();
    stop_all_routines();
    engine().scheduler().cancel_invokes(*this);
    if (script_type().clear_instance) script_type().clear_instance(*this);
}

void Behaviour::refresh_live() {
    if (!object().active_in_hierarchy()) {
        if (live_) {
            live_ = false;
            on_disable();
        }
        return;
    }
    if (!awoken_) {
        awoken_ = true;
        awake();
    }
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
    if (script_type().find_method(method) == nullptr) {
        engine().log_error(script_type().name + " has no method \"" + std::string(method) + "\"");
        return;
    }
    engine().scheduler().invoke(*this, std::string(method), delay);
}

bool Behaviour::call(std::string_view method, std::optional<int> arg) {
    const ScriptType::Method* entry = script_type().find_method(method);
    if (entry == nullptr) return false;
    entry->call(*this, arg.value_or(0));
    return true;
}

}  // namespace bw
