#pragma once

#include "platform/core/Ref.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class Behaviour;

/// Runs routines and delayed calls in game time, in the order they were started.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}

    /// Runs the routine at once up to its first wait, then on the frames its waits end; the handle names this run.
    RoutineHandle start(Behaviour& owner, std::string name, Routine routine);
    void stop(const Behaviour& owner, std::string_view name);
    void stop_all(const Behaviour& owner);
    std::size_t running(const Behaviour& owner, std::string_view name) const;

    void invoke(Behaviour& owner, std::string method, double delay);
    void cancel_invokes(const Behaviour& owner);
    std::size_t pending_invokes(const Behaviour& owner, std::string_view method) const;

    /// The main loop's step: resumes due routines, and those freed by one that ends meanwhile, then fires delayed calls.
    void run_due();

private:
    friend class RoutineHandle;
    struct Running {
        std::uint64_t serial = 0;  ///< rises with each start, so the list stays sorted by it
        Ref<Behaviour> owner;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    struct Delayed {
        Ref<Behaviour> owner;
        std::string method;
        double fire_at = 0.0;
        bool cancelled = false;
    };
    bool is_running(std::uint64_t serial) const;
    void resume_due(std::size_t count);
    void resume_entry(std::size_t index);
    void end(Running& entry);
    static bool live(const Running& entry);
    void compact();

    const Clock& clock_;
    std::vector<Running> routines_;
    std::vector<Delayed> invokes_;
    bool ended_in_walk_ = false;  ///< a routine was over during this walk, which may free one awaiting it
    std::uint64_t started_ = 0;  ///< routines started so far, which gives the next one its serial
    int walking_ = 0;  ///< > 0 while entries run; removal then waits for `compact`
};

}  // namespace bw
