/*
 * Times two per-frame costs over 10,000 objects: the walk that updates behaviours and the resuming
 * of coroutines. The first benchmark runs whole engine frames. The second uses the engine only to
 * create its objects and steps a clock and scheduler of its own, so the engine's frame stays out
 * of the timing.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public bw::Script<Ticker> {
public:
    static constexpr const char* script_name = "Ticker";
    static void describe(bw::ScriptBuilder<Ticker>& s) { s.routine("spin", &Ticker::spin); }
    long updates = 0;
    long resumes = 0;
    void update() override { ++updates; }
    bw::Routine spin() {
        for (;;) {
            ++resumes;
            co_await bw::next_frame();
        }
    }
};

class Idle : public bw::Script<Idle> {
public:
    static constexpr const char* script_name = "Idle";
    static void describe(bw::ScriptBuilder<Idle>& s) { s.routine("spin", &Idle::spin); }
    bw::Routine spin() {
        for (;;) co_await bw::next_frame();
    }
};

constexpr int behaviour_count = 10'000;

// One frame's update walk over 10,000 behaviours; reported per update call.
void BM_BehaviourUpdate(benchmark::State& state) {
    bw::Engine engine;
    for (int i = 0; i < behaviour_count; ++i) engine.create("ticker").add<Ticker>();
    engine.frame(0.001);  // runs every start once
    for (auto _ : state) engine.frame(0.001);
    state.SetItemsProcessed(state.iterations() * behaviour_count);
    // A rate divides the count by the elapsed time and the invert flag turns that over, giving
    // seconds per update: 100 iterations in 1 s are 1,000,000 updates, so 1 µs each.
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * behaviour_count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourUpdate)->Unit(benchmark::kMicrosecond);

// 10,000 routines resumed once a frame by a scheduler of their own; reported per resume.
void BM_RoutineResume(benchmark::State& state) {
    bw::Engine engine;
    bw::Clock clock;
    // Declared after the engine and the clock, so it is destroyed before both.
    bw::Scheduler scheduler(clock);
    for (int i = 0; i < behaviour_count; ++i) {
        Idle& idle = engine.create("idle").add<Idle>();
        scheduler.start(idle, "spin", idle.spin());
    }
    for (auto _ : state) {
        // No engine frame runs in this loop, so the frame number is advanced by hand before the
        // due routines are run.
        ++clock.frame;
        scheduler.run_due();
    }
    state.SetItemsProcessed(state.iterations() * behaviour_count);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * behaviour_count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace
