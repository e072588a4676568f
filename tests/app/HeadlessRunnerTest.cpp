/*
 * Plays small scenes built by lambdas through HeadlessRunner, then checks the exit code, the first
 * trace lines and the error text. The fixture gives each test a folder named after it, which holds
 * the data, the trace and the settings folder. Each play() makes a new runner, but options_ and
 * errors_ live as long as the test, so a second run reuses the same paths and adds to the same
 * error text.
 */
#include "app/HeadlessRunner.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace bw {
namespace {

namespace fs = std::filesystem;

/// Plays scenes of the test's own headless, with a data folder and settings of its own.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("busway-headless-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left under the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        options_.headless = true;
        options_.data_dir = dir_ / "data";
        options_.trace = (dir_ / "trace.jsonl").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// The exit code of a run of `scene`, built by `build`.
    int play(const std::string& scene, std::function<void(Engine&)> build) {
        options_.first_scene = scene;
        const auto register_scenes = [&](SceneCatalog& catalog) { catalog.add(SceneEntry{scene, 0, build, {}}); };
        HeadlessRunner runner(options_, register_scenes, errors_);
        return runner.run();
    }

    // Counts from 0 and reopens the file on each call, so it reads the latest run's trace.
    std::string trace_line(int index) const {
        std::ifstream in(*options_.trace);
        std::string line;
        for (int i = 0; i <= index; ++i) std::getline(in, line);
        return line;
    }

    fs::path dir_;
    PlayOptions options_;
    std::ostringstream errors_;
};

TEST_F(HeadlessRun, TheTraceOpensWithTheSeedInUse) {
    EXPECT_EQ(play("Quiet", [](Engine&) {}), 0) << errors_.str();
    EXPECT_EQ(trace_line(0), R"({"t":0.0,"frame":0,"scene":"","ev":"seed","value":0})");
    options_.seed = 42;
    EXPECT_EQ(play("Quiet", [](Engine&) {}), 0) << errors_.str();
    EXPECT_EQ(trace_line(0), R"({"t":0.0,"frame":0,"scene":"","ev":"seed","value":42})");
    EXPECT_EQ(trace_line(1), R"({"t":0.0,"frame":0,"scene":"","ev":"scene","name":"Quiet","state":"loading"})");
}

TEST_F(HeadlessRun, AnErrorLoggedDuringTheRunFailsIt) {
    const int code = play("Faulty", [](Engine& engine) {
        // The word "error" in a plain log line must not count, so the total below stays at 1.
        engine.log("error? no: a plain log line");
        engine.log_error("the left mirror fell off");
    });
    EXPECT_EQ(code, 1);
    EXPECT_NE(errors_.str().find("busway: 1 error was logged during the run"), std::string::npos) << errors_.str();
}

}  // namespace
}  // namespace bw
