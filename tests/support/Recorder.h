/*
 * Lets tests see which calls an engine makes: a script logs its lifecycle callbacks and keeps
 * counters for two reflected methods and a routine, and a helper steps the engine through a
 * stretch of frames.
 */
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

#include <string>
#include <vector>

namespace bw::test {

/// A behaviour that writes down every lifecycle call it gets, as "name:call".
class Recorder : public Script<Recorder> {
public:
    static constexpr const char* script_name = "Recorder";
    static void describe(ScriptBuilder<Recorder>& s) {
        s.field("target", &Recorder::target).method("Ping", &Recorder::Ping).method("Add", &Recorder::Add);
        s.routine("tick", &Recorder::tick).instance(&instance);
    }
    static inline Ref<Recorder> instance;

    // Borrowed from the test and may be null, in which case nothing is written. A log that is set
    // must outlive the recorder, as on_destroy still writes to it.
    std::vector<std::string>* log = nullptr;
    ObjectRef target;
    int pings = 0;
    int total = 0;
    int ticks = 0;

    void Ping() { ++pings; }
    void Add(int amount) { total += amount; }
    Routine tick() {
        for (;;) {
            ++ticks;
            co_await wait_for(1.0);
        }
    }

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixed_update() override { note("fixed_update"); }
    void late_update() override { note("late_update"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

private:
    void note(const char* call) {
        if (log != nullptr) log->push_back(object().name() + ":" + call);
    }
};

/// Runs `seconds` of frames at 60 fps.
inline void run_for(Engine& engine, double seconds, double fps = 60.0) {
    // Adding 0.5 rounds to the nearest frame, since truncation would drop one whenever the product
    // lands just under a whole number.
    const long frames = static_cast<long>(seconds * fps + 0.5);
    for (long i = 0; i < frames; ++i) engine.frame(1.0 / fps);
}

}  // namespace bw::test
