#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace bw::test {

/// A headless engine with a flat static ground (top at y = 0, 200 m wide, from z = -200 to 3000) and
/// functions that put buses on it.
class VehicleScene : public ::testing::Test {
protected:
    /// Where a bus of the default tuning rests: its origin this high above the ground.
    static constexpr float ride_height = 1.3f;
    static constexpr float tile_size = 200.0f;
    static constexpr int road_tiles = 16;

    VehicleScene() {
        engine.trace().set_listener([this](const Trace::Fields& line) {
            if (line["ev"] == "bus") bus_lines.push_back(line);
            if (line["ev"] == "log") logs.push_back(line["text"].get<std::string>());
        });
        // Tiles, since Bullet's ray tests go astray on a much larger box; they overlap so that no wheel
        // ray ever falls on a seam.
        for (int tile = 0; tile < road_tiles; ++tile) {
            Object& ground = engine.create("Ground");
            ground.set_position({0.0f, -0.5f, tile_size * (static_cast<float>(tile) - 0.5f)});
            ground.add_with<Collider>([](Collider& c) { c.set_box({tile_size, 1.0f, tile_size + 2.0f}); });
        }
    }

    /// A 12 m bus: a dynamic body with a chassis box whose floor is 0.5 m above the ground at rest.
    VehicleController& bus(glm::vec3 at = {0.0f, ride_height, 0.0f}, const std::string& name = "Bus",
                           const VehicleTuning& tuning = {}) {
        Object& object = engine.create(name);
        object.set_position(at);
        object.add<RigidBody>();
        object.add_with<Collider>([](Collider& c) { c.set_box({2.5f, 2.8f, 11.0f}, {0.0f, 0.6f, 0.0f}); });
        return object.add_with<VehicleController>([&](VehicleController& v) { v.tuning = tuning; });
    }
    /// What a bus reported, call by call.
    struct Heard {
        std::vector<bool> frame_moving;
        std::vector<bool> step_moving;
        std::vector<bool> step_reverse;
        std::vector<bool> overspeed;
    };
    static VehicleReports record(Heard& heard) {
        VehicleReports reports;
        reports.frame_moving = [&heard](bool moving) { heard.frame_moving.push_back(moving); };
        reports.step_moving = [&heard](bool moving) { heard.step_moving.push_back(moving); };
        reports.overspeed = [&heard](bool speeding) { heard.overspeed.push_back(speeding); };
        reports.overspeed_kmh = 60.0f;
        reports.step_reverse = [&heard](bool reverse) { heard.step_reverse.push_back(reverse); };
        return reports;
    }

    /// Holds `input` for `seconds` of 60 fps frames.
    void drive(DriveInput input, double seconds) {
        engine.input() = input;
        run_for(engine, seconds);
    }
    /// Holds `input` until `done` or `seconds` have passed; false when time ran out.
    template <class Done>
    bool drive_until(DriveInput input, Done&& done, double seconds) {
        engine.input() = input;
        for (long frame = 0; frame < static_cast<long>(seconds * 60.0); ++frame) {
            engine.frame(1.0 / 60);
            if (done()) return true;
        }
        return false;
    }
    /// Degrees about +Y from +Z to the object's forward; positive toward +X (to the right).
    static float heading(const Object& object) {
        const glm::vec3 ahead = object.forward();
        return glm::degrees(std::atan2(ahead.x, ahead.z));
    }

    Engine engine;
    std::vector<Trace::Fields> bus_lines;
    std::vector<std::string> logs;
};

inline constexpr DriveInput full_throttle{1.0f, 0.0f, 0.0f, false};
inline constexpr DriveInput full_brake{0.0f, 0.0f, 1.0f, false};
inline constexpr DriveInput no_input{};

}  // namespace bw::test
