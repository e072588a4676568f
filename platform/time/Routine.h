#pragma once

#include "platform/time/Clock.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace bw {

/// A resumable routine: a member coroutine of a behaviour, started by name through the scheduler.
/// It waits with `co_await wait_for(seconds)` (game time) or `co_await next_frame()`.
class Routine {
public:
    struct promise_type {
        const Clock* clock = nullptr;
        double resume_at = 0.0;           ///< game time of the next resume
        std::uint64_t resume_frame = 0;   ///< earliest frame of the next resume

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The game's flow raises no exceptions; one escaping a routine is a programming error.
        void unhandled_exception() { std::terminate(); }
    };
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

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// True when its wait is over at this clock.
    bool due(const Clock& clock) const {
        const promise_type& p = handle_.promise();
        return clock.frame >= p.resume_frame && clock.time >= p.resume_at - Clock::epsilon;
    }
    /// Runs it until its next wait or its end.
    void resume(const Clock& clock) {
        handle_.promise().clock = &clock;
        handle_.resume();
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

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

inline WaitForSeconds wait_for(double seconds) { return {seconds}; }
inline NextFrame next_frame() { return {}; }

}  // namespace bw
