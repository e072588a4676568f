#include "GameplayScene.h"

#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace busway::test {
namespace {

constexpr float kmh_per_metre_per_second = 3.6f;

/// A run at the edge of a scene's world: the bus starts 30 m inside the wall whose outward normal is
/// `side`, on open grass beyond the last road, heading `angle` degrees off the normal, at `kmh` with
/// full throttle held.
struct EdgeRun {
    const char* name;
    const char* scene;
    int mode;
    glm::vec2 side;  ///< outward normal of the wall driven at, x and z; both set for a corner
    float angle;     ///< degrees from the normal
    float kmh;
};

void PrintTo(const EdgeRun& run, std::ostream* out) { *out << run.name; }

class WorldBounds : public GameplayScene, public ::testing::WithParamInterface<EdgeRun> {
protected:
    /// How far the bus's collider reaches past the wall's face along `normal`, m (negative while clear).
    float reach_past(const glm::vec2& normal, const glm::vec2& half) {
        const bw::Collider& box = *bus().get<bw::Collider>();
        const glm::mat4 world = bus().world_matrix();
        float deepest = -1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
            const glm::vec3 at(world * glm::vec4(box.centre() + sign * box.size() * 0.5f, 1.0f));
            if (normal.x != 0.0f) deepest = std::max(deepest, at.x * normal.x - half.x);
            if (normal.y != 0.0f) deepest = std::max(deepest, at.z * normal.y - half.y);
        }
        return deepest;
    }
};

TEST_P(WorldBounds, ABusAtTopSpeedStaysInsideTheWorldAndOnTheGround) {
    const EdgeRun& run = GetParam();
    const glm::vec2 half = scene_data(run.scene).ground_size / 2.0f;
    open_driving(run.scene, run.mode, 1);

    const glm::vec2 normal = glm::normalize(run.side);
    const float towards = glm::degrees(std::atan2(normal.x, normal.y)) + run.angle;
    constexpr float from_wall = 30.0f;
    const glm::vec2 start = glm::vec2(run.side) * (half - glm::vec2(from_wall));
    put_bus({start.x, 1.25f, start.y}, towards);
    body().set_linear_velocity(bus().forward() * (run.kmh / kmh_per_metre_per_second));
    engine.input().throttle = 1.0f;

    float deepest = -1e9f;
    float lowest = 1e9f;
    float highest = -1e9f;
    float fastest = 0.0f;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        frames(1);
        const glm::vec3 at = bus().position();
        deepest = std::max(deepest, reach_past(run.side, half));
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
        fastest = std::max(fastest, speed());
        ASSERT_LT(std::abs(at.x), half.x) << "frame " << frame;
        ASSERT_LT(std::abs(at.z), half.y) << "frame " << frame;
    }
    EXPECT_GT(fastest, run.kmh * 0.9f) << "the bus never reached the wall at speed";
    EXPECT_GT(deepest, -0.05f) << "the bus never reached the wall";
    // A wall too thin for the speed would let the bus through between two steps; this one gives
    // way by less than one step's travel before it pushes back.
    EXPECT_LT(deepest, run.kmh / kmh_per_metre_per_second * static_cast<float>(bw::Clock::fixed_delta_time));
    EXPECT_GT(lowest, 0.5f) << "sank into the ground";
    EXPECT_LT(highest, 2.0f) << "climbed the wall";
}

using WorldEdge = GameplayScene;

TEST_F(WorldEdge, ABusDrivenFlatOutDownARoadStopsAtTheFenceAndStaysThere) {
    const glm::vec2 half = scene_data("FreeMode_ZR").ground_size / 2.0f;
    open_driving("FreeMode_ZR", 0, 1);
    ASSERT_GT(bus().forward().z, 0.99f) << "level 1 starts heading north along a road to the edge";
    engine.input().throttle = 1.0f;
    float fastest = 0.0f;
    // Time for the road's length from the start to the fence, a red light on the way and all.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        frames(1);
        fastest = std::max(fastest, speed());
        ASSERT_LT(bus().position().z, half.y) << "frame " << frame;
        ASSERT_GT(bus().position().y, 0.5f) << "frame " << frame;
    }
    EXPECT_GT(fastest, 95.0f);
    EXPECT_LT(speed(), 1.0f);
    EXPECT_GT(bus().position().z, half.y - 10.0f) << "stopped short of the edge";
    EXPECT_GT(bus().up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WorldBounds,
    ::testing::Values(EdgeRun{"FreeNorthHeadOn", "FreeMode_ZR", 0, {0, 1}, 0.0f, 100.0f},
                      EdgeRun{"FreeEast30", "FreeMode_ZR", 0, {1, 0}, 30.0f, 100.0f},
                      EdgeRun{"CarrierSouth60", "GamePlay_ZR", 1, {0, -1}, 60.0f, 100.0f},
                      EdgeRun{"GreenWest80", "GreenLand_ZR", 2, {-1, 0}, 80.0f, 100.0f},
                      EdgeRun{"RacingNorthHeadOn", "RacingMode_ZR", 3, {0, 1}, 0.0f, 100.0f},
                      EdgeRun{"OpenCorner", "OpenWorld_ZR", 4, {1, 1}, 0.0f, 100.0f},
                      EdgeRun{"OpenSouthHeadOn200", "OpenWorld_ZR", 4, {0, -1}, 0.0f, 200.0f},
                      EdgeRun{"FreeWest45_200", "FreeMode_ZR", 0, {-1, 0}, -45.0f, 200.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busway::test
