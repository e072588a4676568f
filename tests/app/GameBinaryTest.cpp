#include "DiskCap.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

/// Runs the game binary as a player's shell would, in a data folder of the test's own.
class GameBinary : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = bw::test::fresh_test_folder("busway-binary-");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) const {
        const fs::path file = dir_ / name;
        std::ofstream(file) << text;
        return file;
    }

    static std::string slurp(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// `prefix` goes before the binary, to run it under another program.
    RunResult run(const std::string& args, const std::string& prefix = "") const {
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        // XDG_CONFIG_HOME keeps the player's own settings out of the test.
        const std::string command = "XDG_CONFIG_HOME='" + dir_.string() + "' " + prefix + BUSWAY_BINARY + " " +
                                    args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
    }

    std::string data_dir() const { return "--data-dir '" + (dir_ / "data").string() + "'"; }

    fs::path dir_;
};

TEST_F(GameBinary, ATestSceneRunsTheSameTwiceAndPressesItsButtons) {
    const fs::path script = write("s.txt", "frames 2\npress Beacon.OnPing\ndrive 1 0\nwait 1\npress Beacon.OnDraw(3)\n");
    const std::string args = "--headless " + data_dir() + " --scene Proving_Ground --seed 5 --script '" +
                             script.string() + "' --trace -";
    const RunResult first = run(args);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, run(args).out);
    EXPECT_NE(first.out.find(R"("ev":"scene","name":"Proving_Ground","state":"loaded")"), std::string::npos);
    EXPECT_NE(first.out.find(R"("ev":"log","text":"ping")"), std::string::npos);
    EXPECT_NE(first.out.find(R"("ev":"active","path":"LampPost/Lamp","on":false,"fields":["Beacon.lamp"])"),
              std::string::npos);
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

TEST_F(GameBinary, AStoreThatStopsTakingWritesIsToldOnceAndTheRunEndsWithItsError) {
    ASSERT_EQ(run("--headless " + data_dir() + " --set Current_Balance=5 --script '" +
                  write("first.txt", "frames 1\n").string() + "'").exit_code, 0);
    const fs::path store = dir_ / "data" / "progress.sqlite";
    RunResult played;
    {
        const bw::test::LogHolder holder(store, 256 * 1024);
        played = run("--headless " + data_dir() + " --scene Proving_Ground --set Current_Balance=7 --script '" +
                         write("play.txt", "frames 2\nwait 20\n").string() + "' --trace '" +
                         (dir_ / "trace.jsonl").string() + "'",
                     holder.capped_at());
    }
    EXPECT_EQ(played.exit_code, 1) << played.err;
    const std::string error =
        "Saved progress cannot be written at " + store.string() + ": disk I/O error (writing to the disk failed)";
    // Twenty seconds of retries: at most one word while playing (a writer thread slower than the
    // whole run leaves it to the end) and one at the end.
    EXPECT_LE(count(played.err, "busway: " + error + ". Your progress is kept"), 1u) << played.err;
    EXPECT_EQ(count(played.err, "busway: " + error + "; the progress not yet saved is lost\n"), 1u) << played.err;
    EXPECT_LE(count(played.err, "\n"), 2u) << played.err;
    EXPECT_LE(count(slurp(dir_ / "trace.jsonl"), R"("ev":"log","text":"Saved progress cannot be written)"), 2u);
    EXPECT_EQ(run("prefs " + data_dir() + " get Current_Balance").out, "5\n") << "the error says it was not saved";
}

TEST_F(GameBinary, ScriptAndCommandLineFaultsAreNamedWithANonZeroExit) {
    const fs::path press = write("press.txt", "frames 1\n\npress Beacon.OnMissing\n");
    const fs::path bad = write("bad.txt", "wait 1\nfly away\n");
    struct Case {
        std::string args;
        int exit_code;
        std::string message;
    };
    const Case cases[] = {
        {"--headless --scene Proving_Ground --script '" + press.string() + "'", 1,
         "press.txt:3: no active, enabled button is bound to Beacon.OnMissing"},
        {"--headless --script '" + bad.string() + "'", 2, "bad.txt:2: unknown command \"fly\""},
        {"--headless --scene Moon", 2, "no scene named \"Moon\""},
        {"--headless --script '" + (dir_ / "absent.txt").string() + "'", 2, "cannot read the script"},
        {"--headless --set Level_Num", 2, "expected KEY=VALUE"},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.args + " " + data_dir());
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << "\n" << result.err;
    }
}

TEST_F(GameBinary, AutopilotNeedsASceneWithABot) {
    const fs::path script = write("auto.txt", "autopilot on\nwait 1\n");
    const RunResult menu = run("--headless " + data_dir() + " --script '" + script.string() + "'");
    EXPECT_EQ(menu.exit_code, 1);
    EXPECT_NE(menu.err.find("auto.txt:2: scene MainMenu_ZR has no autopilot"), std::string::npos) << menu.err;
    EXPECT_EQ(run("--headless " + data_dir() + " --scene Proving_Ground --script '" + script.string() + "'").exit_code, 0);
}

TEST_F(GameBinary, PrefsReadWhatTheGameStoredAndTheGameReadsWhatPrefsSet) {
    const RunResult played = run("--headless " + data_dir() + " --set Current_Balance=-200 --set Audio_Vol=0.25 --script '" +
                           write("q.txt", "frames 1\n").string() + "'");
    ASSERT_EQ(played.exit_code, 0) << played.err;
    EXPECT_EQ(run("prefs " + data_dir() + " list").out, "Audio_Vol 0.25\nCurrent_Balance -200\n");
    EXPECT_EQ(run("prefs " + data_dir() + " set MNum 3").exit_code, 0);
    EXPECT_EQ(run("prefs " + data_dir() + " get MNum").out, "3\n");
    EXPECT_EQ(run("prefs " + data_dir() + " get Never_Written").out, "0\n");
}

}  // namespace
