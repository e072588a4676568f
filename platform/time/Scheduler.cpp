#include "platform/time/Scheduler.h"

#include "platform/core/Behaviour.h"

#include <algorithm>

namespace bw {

void Scheduler::start(Behaviour& owner, std::string name, Routine routine) {
    routines_.push_back({Ref<Behaviour>(owner), std::move(name), std::move(routine), false});
    const std::size_t index = routines_.size() - 1;
    ++walking_;
    // Taken out before resuming: the routine may start others, which moves the vector.
    Routine body = std::move(routines_[index].routine);
    body.resume(clock_);
    --walking_;
    Running& entry = routines_[index];
    entry.routine = std::move(body);
    if (entry.routine.done()) entry.stopped = true;
    if (walking_ == 0) compact();
}

void Scheduler::stop(const Behaviour& owner, std::string_view name) {
    for (Running& r : routines_) {
        if (r.owner.get() == &owner && r.name == name) r.stopped = true;
    }
    if (walking_ == 0) compact();
}

void Scheduler::stop_all(const Behaviour& owner) {
    for (Running& r : routines_) {
        if (r.owner.get() == &owner) r.stopped = true;
    }
    if (walking_ == 0) compact();
}

std::size_t Scheduler::running(const Behaviour& owner, std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [&](const Running& r) {
        return !r.stopped && r.owner.get() == &owner && r.name == name;
    }));
}

void Scheduler::invoke(Behaviour& owner, std::string method, double delay) {
    invokes_.push_back({Ref<Behaviour>(owner), std::move(method), clock_.time + delay, false});
}

void Scheduler::cancel_invokes(const Behaviour& owner) {
    for (Delayed& d : invokes_) {
        if (d.owner.get() == &owner) d.cancelled = true;
    }
    if (walking_ == 0) compact();
}

std::size_t Scheduler::pending_invokes(const Behaviour& owner, std::string_view method) const {
    return static_cast<std::size_t>(std::count_if(invokes_.begin(), invokes_.end(), [&](const Delayed& d) {
        return !d.cancelled && d.owner.get() == &owner && d.method == method;
    }));
}

void Scheduler::run_due() {
    ++walking_;
    // Entries added while walking wait for the next frame.
    const std::size_t routine_count = routines_.size();
    for (std::size_t i = 0; i < routine_count; ++i) {
        if (routines_[i].stopped || !routines_[i].owner || !routines_[i].routine.due(clock_)) continue;
        Routine body = std::move(routines_[i].routine);
        body.resume(clock_);
        Running& entry = routines_[i];
        entry.routine = std::move(body);
        if (entry.routine.done()) entry.stopped = true;
    }
    const std::size_t invoke_count = invokes_.size();
    for (std::size_t i = 0; i < invoke_count; ++i) {
        if (invokes_[i].cancelled || clock_.time < invokes_[i].fire_at - Clock::epsilon) continue;
        invokes_[i].cancelled = true;
        if (Behaviour* owner = invokes_[i].owner.get()) {
            const std::string method = invokes_[i].method;
            owner->call(method);
        }
    }
    --walking_;
    compact();
}

void Scheduler::compact() {
    std::erase_if(routines_, [](const Running& r) { return r.stopped || !r.owner; });
    std::erase_if(invokes_, [](const Delayed& d) { return d.cancelled || !d.owner; });
}

}  // namespace bw
