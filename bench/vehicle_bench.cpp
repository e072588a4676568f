#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>

namespace {

/// A static 200 m ground, topped at y = 0; and, when asked, a bus of the default tuning circling on it.
void build(bw::Engine& engine, bool with_bus) {
    bw::Object& ground = engine.create("Ground");
    ground.set_position({0.0f, -0.5f, 0.0f});
    ground.add_with<bw::Collider>([](bw::Collider& c) { c.set_box({200.0f, 1.0f, 200.0f}); });
    if (!with_bus) return;
    bw::Object& bus = engine.create("Bus");
    bus.set_position({0.0f, 1.3f, 0.0f});
    bus.add<bw::RigidBody>();
    bus.add_with<bw::Collider>([](bw::Collider& c) { c.set_box({2.5f, 2.8f, 11.0f}, {0.0f, 0.6f, 0.0f}); });
    bus.add<bw::VehicleController>();
    engine.input() = {0.6f, 0.5f, 0.0f, false};
}

// One frame of exactly one physics step (fixed updates, the Bullet step with its raycast vehicle, the
// frame's walks), the bus driving in circles; compare with BM_StepWithoutBus of the same run.
void step_bench(benchmark::State& state, bool with_bus) {
    bw::Engine engine;
    build(engine, with_bus);
    for (int i = 0; i < 250; ++i) engine.frame(bw::Clock::fixed_delta_time);  // up to speed
    for (auto _ : state) engine.frame(bw::Clock::fixed_delta_time);
    state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StepWithOneBusDriving(benchmark::State& state) { step_bench(state, true); }
void BM_StepWithoutBus(benchmark::State& state) { step_bench(state, false); }
BENCHMARK(BM_StepWithOneBusDriving);
BENCHMARK(BM_StepWithoutBus);

}  // namespace
