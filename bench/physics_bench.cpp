#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/Clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int static_count = 500;
constexpr int kinematic_count = 1'000;
constexpr int ray_count = 1'000;

/// 500 static tiles make a 100 m × 80 m road with 1,000 held boxes over it. Standing on the road, a
/// centimetre deep as traffic would, they give every step about a thousand box-against-box narrow
/// phases; lifted clear of it, the step is the broadphase and the bookkeeping alone.
class Street {
public:
    explicit Street(bool standing) : car_height_(standing ? 0.74f : 2.0f) {
        for (int i = 0; i < static_count; ++i) {
            bw::Object& tile = engine_.create("Tile");
            tile.set_position({4.0f * static_cast<float>(i % 25), 0.0f, 4.0f * static_cast<float>(i / 25)});
            tile.add_with<bw::Collider>([](bw::Collider& c) { c.set_box({4.0f, 0.5f, 4.0f}); });
        }
        for (int i = 0; i < kinematic_count; ++i) {
            bw::Object& car = engine_.create("Car");
            car.set_position(home(i));
            car.add_with<bw::RigidBody>([](bw::RigidBody& b) { b.set_kinematic(true); });
            car.add_with<bw::Collider>([](bw::Collider& c) { c.set_box({1.0f, 1.0f, 1.0f}); });
            cars_.push_back(&car);
        }
        for (int i = 0; i < ray_count; ++i) {
            // Spread over the road by a fixed rule, so every run casts the same rays.
            const float u = std::fmod(0.618034f * static_cast<float>(i), 1.0f);
            const float v = std::fmod(0.754878f * static_cast<float>(i), 1.0f);
            ray_origins_.push_back({100.0f * u - 2.0f, 10.0f, 80.0f * v - 2.0f});
        }
        // Measured as a game in play: Bullet's broadphase settles its trees over the first steps.
        for (int tick = 0; tick < 100; ++tick) {
            move_cars(tick);
            step();
        }
    }

    /// What the scripts do between steps: every held car is moved a little.
    void move_cars(int tick) {
        const float offset = 0.2f * std::sin(0.05f * static_cast<float>(tick));
        for (int i = 0; i < kinematic_count; ++i) cars_[static_cast<std::size_t>(i)]->set_position(home(i) + glm::vec3(offset, 0, 0));
    }
    void step() {
        engine_.physics().step(bw::Clock::fixed_delta_time);
        engine_.physics().dispatch_contacts();
    }
    int cast_rays() const {
        int hits = 0;
        for (const glm::vec3& origin : ray_origins_) hits += engine_.physics().raycast(origin, {0, -1, 0}, 20.0f) ? 1 : 0;
        return hits;
    }

private:
    glm::vec3 home(int i) const {
        return {2.5f * static_cast<float>(i % 40), car_height_, 3.2f * static_cast<float>(i / 40)};
    }

    float car_height_;

    mutable bw::Engine engine_;
    std::vector<bw::Object*> cars_;
    std::vector<glm::vec3> ray_origins_;
};

// One physics step with the 1,000 held bodies moved by script beforehand.
void BM_PhysicsStep(benchmark::State& state) {
    Street street(state.range(0) != 0);
    int tick = 100;
    for (auto _ : state) {
        street.move_cars(++tick);
        street.step();
    }
}
BENCHMARK(BM_PhysicsStep)->ArgName("standing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1,000 single-hit rays straight down onto the road and the cars.
void BM_Raycasts(benchmark::State& state) {
    Street street(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(street.cast_rays());
    state.SetItemsProcessed(state.iterations() * ray_count);
}
BENCHMARK(BM_Raycasts)->ArgName("standing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The budget: a step and its 1,000 rays together, under 2 ms.
void BM_StepWithRays(benchmark::State& state) {
    Street street(state.range(0) != 0);
    int tick = 100;
    for (auto _ : state) {
        street.move_cars(++tick);
        street.step();
        benchmark::DoNotOptimize(street.cast_rays());
    }
}
BENCHMARK(BM_StepWithRays)->ArgName("standing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
