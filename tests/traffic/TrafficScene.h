#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "scenes/prefabs/UiKit.h"
#include "traffic/MySimpleWpSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace busway::test {

/// A flat world for the traffic scripts: a 400 m ground box whose top is y = 0, and helpers that make
/// routes and vehicles. Frames are 0.02 s, one physics step each.
class TrafficScene : public ::testing::Test {
protected:
    static constexpr double step = 0.02;

    TrafficScene() {
        engine.trace().set_listener([this](const bw::Trace::Fields& line) {
            if (line["ev"] == "log") logs.push_back(line["text"]);
        });
        bw::Object& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add<bw::Collider>().set_box({400.0f, 1.0f, 400.0f});
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(step);
    }
    void run_for(double seconds) { frames(static_cast<int>(seconds / step + 0.5)); }
    double now() const { return engine.clock().time; }
    /// Runs frames until `done` holds and returns the game time then; -1 (and a failure) after `limit` s.
    double run_until(const std::function<bool()>& done, double limit) {
        const double end = now() + limit;
        while (!done()) {
            if (now() > end) {
                ADD_FAILURE() << "not within " << limit << " s";
                return -1.0;
            }
            engine.frame(step);
        }
        return now();
    }

    /// A route object whose children, in order, stand at `points`.
    bw::Object& route(const std::vector<glm::vec3>& points, const std::string& name = "Route") {
        bw::Object& holder = engine.create(name);
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine.create("Waypoint" + std::to_string(i), &holder).set_position(points[i]);
        }
        return holder;
    }

    /// A vehicle at `at` facing +Z with a mover on `path`, set up by `setup` before it wakes, and four
    /// tyres bound unless `tyres` is false.
    MySimpleWpSystem& vehicle(bw::Object* path, glm::vec3 at = {0.0f, 0.5f, 0.0f},
                              const std::function<void(MySimpleWpSystem&)>& setup = {}, bool tyres = true) {
        bw::Object& car = engine.create("Car" + std::to_string(++vehicles_));
        car.set_position(at);
        MySimpleWpSystem& mover = car.add_with<MySimpleWpSystem>([&](MySimpleWpSystem& m) {
            if (setup) setup(m);
        });
        if (path != nullptr) bind_field(mover, "waypointsParentObj", *path);
        for (int i = 1; tyres && i <= 4; ++i) {
            bind_field(mover, "tyre" + std::to_string(i), engine.create("Tyre" + std::to_string(i), &car));
        }
        return mover;
    }

    std::size_t logged(std::string_view part) const {
        return static_cast<std::size_t>(std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    bw::Engine engine;
    std::vector<std::string> logs;

private:
    int vehicles_ = 0;
};

}  // namespace busway::test
