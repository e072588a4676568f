#pragma once

#include <cstdint>

namespace bw {

class Scheduler;

/// Names one routine the scheduler started, so a behaviour can ask whether it is over or await it.
/// It holds no part of the routine: copying or dropping it changes nothing. Use it while its engine lives.
class RoutineHandle {
public:
    RoutineHandle() = default;

    /// True once the routine ended, was stopped or lost its object; an empty handle is done.
    bool done() const { return scheduler_ == nullptr || ended(); }

private:
    friend class Scheduler;
    RoutineHandle(const Scheduler& scheduler, std::uint64_t serial) : scheduler_(&scheduler), serial_(serial) {}
    bool ended() const;

    const Scheduler* scheduler_ = nullptr;
    std::uint64_t serial_ = 0;  ///< never reused, so a later routine never answers for this one
};

}  // namespace bw
