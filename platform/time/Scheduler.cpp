/*
 * Keeps routines and delayed calls in two lists and runs those that are due against the shared
 * clock. Ending or cancelling only marks an entry; compact erases marked and ownerless ones once
 * walking_ is back to 0, so indices hold while game code runs and calls back in. Each ended
 * routine also sets ended_in_walk_, which makes run_due pass over the routines again.
 */
#include "platform/time/Scheduler.h"

#include "platform/core/Behaviour.h"

#include <algorithm>
#include <utility>

namespace bw {

RoutineHandle Scheduler::start(Behaviour& owner, std::string name, Routine routine) {
    const std::uint64_t serial = started_++;
    routines_.push_back({serial, Ref<Behaviour>(owner), std::move(name), std::move(routine), false});
    // The first stretch may itself start or stop routines; the raised count keeps their calls from
    // compacting and shifting this index.
    ++walking_;
    resume_entry(routines_.size() - 1);
    --walking_;
    if (walking_ == 0) compact();
    return RoutineHandle(*this, serial);
}

void Scheduler::stop(const Behaviour& owner, std::string_view name) {
    for (Running& r : routines_) {
        if (!r.stopped && r.owner.get() == &owner && r.name == name) end(r);
    }
    if (walking_ == 0) compact();
}

void Scheduler::stop_all(const Behaviour& owner) {
    for (Running& r : routines_) {
        if (!r.stopped && r.owner.get() == &owner) end(r);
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
    ended_in_walk_ = false;
    resume_due(routine_count);
    // A routine awaiting another goes on in the frame that one is over, even when it came first in the walk.
    // Only such a routine can be due again at this clock, and each further pass needs one more to be over.
    while (std::exchange(ended_in_walk_, false)) resume_due(routine_count);
    // Counted after the routines ran, so a call they queue with delay 0 fires in this step, while
    // one queued by a fired call waits for the next.
    const std::size_t invoke_count = invokes_.size();
    for (std::size_t i = 0; i < invoke_count; ++i) {
        if (invokes_[i].cancelled || clock_.time < invokes_[i].fire_at - Clock::epsilon) continue;
        // Marked before the call, so the method no longer counts as pending while it runs and can
        // queue itself afresh.
        invokes_[i].cancelled = true;
        if (Behaviour* owner = invokes_[i].owner.get()) {
            // Copied because the method may invoke again, which can reallocate invokes_ and move
            // the stored name.
            const std::string method = invokes_[i].method;
            owner->call(method);
        }
    }
    --walking_;
    compact();
}

bool Scheduler::is_running(std::uint64_t serial) const {
    // The binary search needs ascending serials: start appends rising ones and compact keeps the
    // order.
    const auto entry = std::lower_bound(routines_.begin(), routines_.end(), serial,
                                        [](const Running& r, std::uint64_t s) { return r.serial < s; });
    return entry != routines_.end() && entry->serial == serial && live(*entry);
}

bool Scheduler::live(const Running& entry) { return !entry.stopped && entry.owner; }

void Scheduler::resume_due(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (live(routines_[i]) && routines_[i].routine.due(clock_)) resume_entry(i);
    }
}

void Scheduler::resume_entry(std::size_t index) {
    // Taken out before resuming: the routine may start others, which moves the vector.
    Routine body = std::move(routines_[index].routine);
    body.resume(clock_);
    // Looked up again by index, since routines started meanwhile may have reallocated the list. A
    // routine that stopped itself gets its body back too and is destroyed in compact, not while it
    // is running.
    Running& entry = routines_[index];
    entry.routine = std::move(body);
    if (entry.routine.done()) end(entry);
}

void Scheduler::end(Running& entry) {
    entry.stopped = true;
    ended_in_walk_ = true;
}

void Scheduler::compact() {
    std::erase_if(routines_, [](const Running& r) { return r.stopped || !r.owner; });
    std::erase_if(invokes_, [](const Delayed& d) { return d.cancelled || !d.owner; });
}

}  // namespace bw
