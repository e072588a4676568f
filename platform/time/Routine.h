#pragma once

#include "platform/time/Clock.h"
#include "platform/time/RoutineHandle.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bw {

/// A resumable routine: a member coroutine of a behaviour, started by name through the scheduler.
/// It waits with `co_await wait_for(seconds)` (game time) or `co_await next_frame()`. With
/// `co_await other()` it runs another member coroutine as its sub-routine: at once, on the same clock, to
/// its end, and goes on in the frame the sub-routine ends. A sub-routine has no name; it is stopped and
/// destroyed with the routine awaiting it, at any depth, so sequences share steps without copies. With
/// `co_await handle` (from `start_routine`) it waits for a routine that runs on its own until that one
/// ends, is stopped or loses its object, and goes on in the routines' step of that frame, or in the next
/// one when it happens after that step.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    /// True while it holds a coroutine, ended or not.
    bool valid() const { return static_cast<bool>(handle_); }
    /// True once it ran to its end; an empty routine is done.
    bool done() const { return !handle_ || handle_.done(); }
    /// True when its wait, or that of the sub-routine it awaits, is over at this clock.
    bool due(const Clock& clock) const { return due(handle_, clock); }
    /// Runs it until its next wait or its end.
    void resume(const Clock& clock) { resume(handle_, clock); }

    struct SubRoutine;
    /// Awaiting a routine runs it as a sub-routine of the awaiting one: `co_await child();`.
    SubRoutine operator co_await() &&;

private:
    static bool due(Handle handle, const Clock& clock);
    static void resume(Handle handle, const Clock& clock);
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::promise_type {
    const Clock* clock = nullptr;
    double resume_at = 0.0;           ///< game time of the next resume
    std::uint64_t resume_frame = 0;   ///< earliest frame of the next resume
    Handle sub_routine;               ///< the sub-routine it awaits, owned by the awaiting expression
    RoutineHandle awaited;            ///< the started routine it awaits; empty when it awaits none

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The game's flow raises no exceptions; one escaping a routine is a programming error.
    void unhandled_exception() { std::terminate(); }
};

/// Awaiter of `co_await child()`: owns the child, so destroying the awaiting routine destroys it too.
struct Routine::SubRoutine {
    Routine child;
    bool await_ready() const noexcept { return child.done(); }
    /// Starts the child at once; false (go on without a pause) when it ends before its first wait.
    bool await_suspend(Handle parent) {
        promise_type& p = parent.promise();
        Routine::resume(child.handle_, *p.clock);
        if (child.done()) return false;
        p.sub_routine = child.handle_;
        return true;
    }
    void await_resume() const noexcept {}
};

inline Routine::SubRoutine Routine::operator co_await() && { return {std::move(*this)}; }

inline bool Routine::due(Handle handle, const Clock& clock) {
    while (handle.promise().sub_routine) [[unlikely]] handle = handle.promise().sub_routine;
    const promise_type& p = handle.promise();
    return clock.frame >= p.resume_frame && clock.time >= p.resume_at - Clock::epsilon && p.awaited.done();
}

inline void Routine::resume(Handle handle, const Clock& clock) {
    promise_type& p = handle.promise();
    p.clock = &clock;
    if (p.sub_routine) [[unlikely]] {
        resume(p.sub_routine, clock);
        // Only the sub-routine's wait was due; the awaiting routine goes on once it has ended, in this frame.
        if (!p.sub_routine.done()) return;
        p.sub_routine = {};
    }
    p.awaited = {};
    handle.resume();
}

/// Awaitable: resume once `seconds` of game time have passed (on a later frame).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        Routine::promise_type& p = handle.promise();
        p.resume_at = p.clock->time + seconds;
        p.resume_frame = p.clock->frame + 1;
    }
    void await_resume() const noexcept {}
};

/// Awaitable: resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        Routine::promise_type& p = handle.promise();
        p.resume_at = p.clock->time;
        p.resume_frame = p.clock->frame + 1;
    }
    void await_resume() const noexcept {}
};

/// Awaitable: resume once a started routine reads done (the scheduler looks again when one is over); no pause if it already is.
struct WaitForRoutine {
    RoutineHandle routine;
    bool await_ready() const { return routine.done(); }
    void await_suspend(Routine::Handle handle) const noexcept {
        Routine::promise_type& p = handle.promise();
        p.awaited = routine;
        p.resume_at = p.clock->time;
        p.resume_frame = p.clock->frame;
    }
    void await_resume() const noexcept {}
};

inline WaitForSeconds wait_for(double seconds) { return {seconds}; }
inline NextFrame next_frame() { return {}; }
/// Awaiting a started routine's handle waits for it: `co_await start_routine("door");`.
inline WaitForRoutine operator co_await(const RoutineHandle& routine) { return {routine}; }

}  // namespace bw
