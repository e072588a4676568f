#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/time/Clock.h"
#include "scenes/prefabs/TrafficBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

/// `count` traffic cars as the game builds them (waypoint mover, tyres, held body, halt probe), each
/// looping its own 60 m stretch of a flat town, 100 to a row; a third of them drive up behind a car
/// that stands in their lane, so their probes meet something, the others see open road.
class Town {
public:
    explicit Town(int count) {
        const int rows = (count + 99) / 100;
        bw::Object& ground = engine_.create("Ground");
        ground.set_position({300.0f, -0.5f, 40.0f * static_cast<float>(rows)});
        const float length = 80.0f * static_cast<float>(rows) + 200.0f;
        ground.add_with<bw::Collider>([&](bw::Collider& c) { c.set_box({700.0f, 1.0f, length}); });
        std::vector<busway::TrafficRoute> routes;
        for (int i = 0; i < count; ++i) {
            const glm::vec3 start{6.0f * static_cast<float>(i % 100), 0.0f, 80.0f * static_cast<float>(i / 100)};
            busway::TrafficRoute route;
            route.points = {start, start + glm::vec3(0, 0, 60), start + glm::vec3(2, 0, 62),
                            start + glm::vec3(2, 0, -2)};
            route.speed_kmh = 30.0f;
            route.kind = static_cast<busway::CarKind>(i % 3);
            routes.push_back(route);
            if (i % 3 == 0) {
                bw::Object& parked = engine_.create("Parked");
                parked.set_position(start + glm::vec3(0, 0.75f, 8));
                parked.add_with<bw::Collider>([](bw::Collider& c) { c.set_box({1.9f, 1.5f, 4.6f}); });
            }
        }
        busway::add_traffic(engine_, routes, {});
        // Measured as traffic in play: every car has started and Bullet's broadphase has settled.
        for (int frame = 0; frame < 100; ++frame) this->frame();
    }

    /// One frame of exactly one physics step: the movers' step, Bullet's step, then the halt probes.
    void frame() { engine_.frame(bw::Clock::fixed_delta_time); }

private:
    bw::Engine engine_;
};

// The budget: 1,000 cars in a step with their halt rays under 1 ms, 10,000 under 10 ms.
void BM_TrafficStep(benchmark::State& state) {
    Town town(static_cast<int>(state.range(0)));
    for (auto _ : state) town.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrafficStep)->ArgName("cars")->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
