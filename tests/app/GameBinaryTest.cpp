/*
 * Starts the built game through the shell, mostly headless and led by a script, and judges it from
 * outside by its exit code, its output, its trace and the progress it stored. Each test has a
 * folder of its own for scripts, traces and saved data, and the runs within one test share that
 * data, so a later run sees what an earlier one saved. Exit code 2 means that the command line or
 * the script was refused before play, and 1 that something failed during the run. Two helpers
 * count and cut the text that comes back.
 */
#include "DiskCap.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
        // The temporary stream closes with this statement, so the script is complete before the
        // game opens it.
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
        // Every run writes to the same two files, so their text is copied into the result before a
        // later run replaces it.
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        // XDG_CONFIG_HOME keeps the player's own settings out of the test.
        const std::string command = "XDG_CONFIG_HOME='" + dir_.string() + "' " + prefix + BUSWAY_BINARY + " " +
                                    args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        // The status has to be unpacked: a normal end gives the program's exit code, and an end by
        // a signal gives -1.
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
    // The trace goes to standard output here, so equal output means equal events at equal times.
    // The second run also finds the data folder of the first, and what was saved there must not
    // change the outcome.
    EXPECT_EQ(first.out, run(args).out);
    // The seed comes first, at frame 0 and with an empty scene name, before a scene has loaded.
    EXPECT_TRUE(first.out.starts_with(R"({"t":0.0,"frame":0,"scene":"","ev":"seed","value":5})" "\n")) << first.out;
    EXPECT_NE(first.out.find(R"("ev":"scene","name":"Proving_Ground","state":"loaded")"), std::string::npos);
    EXPECT_NE(first.out.find(R"("ev":"log","text":"ping")"), std::string::npos);
    EXPECT_NE(first.out.find(R"("ev":"active","path":"LampPost/Lamp","on":false,"fields":["Beacon.lamp"])"),
              std::string::npos);
}

// Counts matches that do not overlap, since the search goes on behind each one found. The part
// must not be empty: the search would then stay at the same place for ever.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

TEST_F(GameBinary, AStoreThatStopsTakingWritesIsToldOnceAndTheRunEndsWithItsError) {
    // This run is not capped. It creates the store, whose table the log holder below writes to,
    // and saves the 5 that the last check expects to find.
    ASSERT_EQ(run("--headless " + data_dir() + " --set Current_Balance=5 --script '" +
                  write("first.txt", "frames 1\n").string() + "'").exit_code, 0);
    const fs::path store = dir_ / "data" / "progress.sqlite";
    // Declared outside the block so that the result outlives the holder.
    RunResult played;
    {
        // The holder must stay open while the game runs and be gone before prefs reads the store.
        // The log is grown to at least 256 KiB, and the cap is then its actual length.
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
    // Two lines at most in all, so the failure brings no other messages with it.
    EXPECT_LE(count(played.err, "\n"), 2u) << played.err;
    EXPECT_LE(count(slurp(dir_ / "trace.jsonl"), R"("ev":"log","text":"Saved progress cannot be written)"), 2u);
    // The 7 set for the capped run never reached the disk, so the value of the first run is still
    // there.
    EXPECT_EQ(run("prefs " + data_dir() + " get Current_Balance").out, "5\n") << "the error says it was not saved";
}

TEST_F(GameBinary, ScriptAndCommandLineFaultsAreNamedWithANonZeroExit) {
    const fs::path press = write("press.txt", "frames 1\n\npress Beacon.OnMissing\n");
    const fs::path bad = write("bad.txt", "wait 1\nfly away\n");
    // A title-setting escape and a megabyte-long word: neither reaches the console as it is.
    const fs::path garbled = write("garbled.txt", "wait \x1b]0;owned\x07" + std::string(1 << 20, '9') + "\n");
    struct Case {
        std::string args;
        int exit_code;
        std::string message;
    };
    // On Linux /dev/full can be opened but refuses every write as a full disk would, so that case
    // fails in the run with 1 and not at the start with 2.
    const Case cases[] = {
        {"--headless --scene Proving_Ground --script '" + press.string() + "'", 1,
         "press.txt:3: no active, enabled button is bound to Beacon.OnMissing"},
        {"--headless --script '" + bad.string() + "'", 2, "bad.txt:2: unknown command \"fly\""},
        {"--headless --scene Moon", 2, "no scene named \"Moon\""},
        {"--headless --script '" + (dir_ / "absent.txt").string() + "'", 2, "cannot read the script"},
        {"--headless --script '" + dir_.string() + "'", 2, "is a folder, not a script"},
        {"--headless --set Level_Num", 2, "expected KEY=VALUE"},
        {"--headless --seed -1", 2, "--seed \"-1\": must be a whole number from 0 to 18446744073709551615"},
        {"--headless --fps 3", 2, "--fps \"3\": must be a whole number from 4 to 1000"},
        {"--headless --scene Proving_Ground --trace /dev/full", 1,
         "cannot write the trace \"/dev/full\": No space left on device"},
        {"--headless --script '" + garbled.string() + "'", 2,
         "garbled.txt:1: \"\\u001b]0;owned\\u000799999"},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.args + " " + data_dir());
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << "\n" << result.err;
        // The garbled script holds a word of 2^20 digits, so the message must have been cut to
        // stay below this.
        EXPECT_LT(result.err.size(), 1000u) << c.args;
        // Line ends are the only control characters allowed. The cast is needed because
        // std::iscntrl is undefined for a negative char.
        EXPECT_FALSE(std::ranges::any_of(result.err, [](char ch) { return ch != '\n' && std::iscntrl(static_cast<unsigned char>(ch)); }))
            << c.args;
    }
}

TEST_F(GameBinary, AutopilotNeedsASceneWithABotAndTheFaultNamesItsLine) {
    struct Case {
        std::string script;
        std::string scene;
        int exit_code;
        std::string message;
    };
    const Case cases[] = {
        {"# the menu\nautopilot on\nwait 1\n", "MainMenu_ZR", 1, "auto.txt:2: scene MainMenu_ZR has no autopilot"},
        {"frames 3\nautopilot on\n", "MainMenu_ZR", 1, "auto.txt:2: scene MainMenu_ZR has no autopilot"},
        {"autopilot on\n", "MainMenu_ZR", 1, "auto.txt:1: scene MainMenu_ZR has no autopilot"},
        {"autopilot on\nwait 1\n", "Proving_Ground", 0, ""},
        {"autopilot on\n", "Proving_Ground", 0, ""},
    };
    for (const Case& c : cases) {
        const fs::path script = write("auto.txt", c.script);
        const RunResult result = run("--headless " + data_dir() + " --scene " + c.scene + " --script '" + script.string() + "'");
        EXPECT_EQ(result.exit_code, c.exit_code) << c.script << result.err;
        // An empty message is found at position 0 of any text, so for the two passing cases the
        // exit code alone decides.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.script << result.err;
    }
}

/// The trace lines that carry `part`, in order, each cut down to its event's own fields.
std::vector<std::string> lines_with(const std::string& trace, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // Cutting from "ev" drops the time, the frame and the scene, so that events compare by
        // content alone. A matching line must carry that key, since substr throws when the search
        // finds nothing.
        if (line.find(part) != std::string::npos) found.push_back(line.substr(line.find("\"ev\"")));
    }
    return found;
}

// A player picks carrier level 3 and a bus, the bot drives it to its end, and next brings the menu
// back on the level panel with level 4 chosen and open; level 4 then goes the same way out through
// home, which still opens the level panel, now on level 5.
TEST_F(GameBinary, TheMenuLeadsIntoALevelAndAWonLevelLeadsBackToTheNextOne) {
    // Both levels are played with the same steps: choose the bus, wait, start, and leave the
    // driving to the bot. The 130 seconds are an upper bound, and the level must be won within
    // them for the press at the end to find its button.
    const std::string into_level = "press MenuManager_ZR.OnNextButton\nframes 2\npress carsel_ZR.ModleSelctionBtn\n"
                                   "wait 5\npress GameManager_ZR.OkButton\nautopilot on\nwait 130\nautopilot off\n"
                                   "press GameManager_ZR.crossFunction\n";
    const fs::path script = write("loop.txt", "frames 2\npress MenuManager_ZR.OnPlayButton\npress MenuManager_ZR.OnModeButton(1)\n"
                                              "frames 2\npress MenuManager_ZR.OnLevelButton(3)\n" + into_level +
                                              "press GameManager_ZR.OnNextButton\nframes 3\n"
                                              "press MenuManager_ZR.OnLevelButton(4)\n" + into_level +
                                              "press GameManager_ZR.OnHomeButton\nframes 3\n");
    const fs::path trace = dir_ / "trace.jsonl";
    // The preset opens level 3 from the start. Each win opens one more, 3 to 4 to 5, and the last
    // line of the test reads that 5 back from the store.
    const RunResult played = run("--headless " + data_dir() + " --set Max_Mode_1=3 --script '" + script.string() +
                                 "' --trace '" + trace.string() + "'");
    ASSERT_EQ(played.exit_code, 0) << played.err;
    const std::string written = slurp(trace);
    // The whole list is compared, so an extra load fails too: menu, level, menu, level, menu, each
    // loading and then loaded, makes ten events.
    EXPECT_EQ(lines_with(written, R"("ev":"scene")"),
              (std::vector<std::string>{
                  R"("ev":"scene","name":"MainMenu_ZR","state":"loading"})", R"("ev":"scene","name":"MainMenu_ZR","state":"loaded"})",
                  R"("ev":"scene","name":"GamePlay_ZR","state":"loading"})", R"("ev":"scene","name":"GamePlay_ZR","state":"loaded"})",
                  R"("ev":"scene","name":"MainMenu_ZR","state":"loading"})", R"("ev":"scene","name":"MainMenu_ZR","state":"loaded"})",
                  R"("ev":"scene","name":"GamePlay_ZR","state":"loading"})", R"("ev":"scene","name":"GamePlay_ZR","state":"loaded"})",
                  R"("ev":"scene","name":"MainMenu_ZR","state":"loading"})", R"("ev":"scene","name":"MainMenu_ZR","state":"loaded"})"}));
    EXPECT_EQ(lines_with(written, R"("ev":"call")"),
              (std::vector<std::string>{R"("ev":"call","method":"OnLevelComplete"})", R"("ev":"call","method":"OnLevelComplete"})"}));
    // Picking level 3 writes 3 and winning it moves the choice on to 4; picking level 4 writes 4
    // again, and its win leads to 5.
    EXPECT_EQ(lines_with(written, R"("key":"Level_Num")"),
              (std::vector<std::string>{R"("ev":"pref","key":"Level_Num","value":3})", R"("ev":"pref","key":"Level_Num","value":4})",
                                        R"("ev":"pref","key":"Level_Num","value":4})", R"("ev":"pref","key":"Level_Num","value":5})"}));
    // Each return shows the level panel with the next level's lock gone.
    const std::size_t back = written.find(R"("name":"MainMenu_ZR","state":"loaded")", written.find("OnLevelComplete"));
    const std::size_t level_panel = written.find(R"("path":"MenuCanvas/LevelPanel","on":true)", back);
    const std::size_t level4_open = written.find(R"("path":"MenuCanvas/LevelPanel/Carrier/Level4/Lock","on":false)", back);
    EXPECT_NE(level_panel, std::string::npos);
    EXPECT_NE(level4_open, std::string::npos);
    // The last win marks the second return, the one made through home.
    const std::size_t home = written.find(R"("name":"MainMenu_ZR","state":"loaded")", written.rfind("OnLevelComplete"));
    EXPECT_NE(written.find(R"("path":"MenuCanvas/LevelPanel","on":true)", home), std::string::npos);
    EXPECT_NE(written.find(R"("path":"MenuCanvas/LevelPanel/Carrier/Level5/Lock","on":false)", home), std::string::npos);
    EXPECT_EQ(run("prefs " + data_dir() + " get Max_Mode_1").out, "5\n");
}

TEST_F(GameBinary, PrefsReadWhatTheGameStoredAndTheGameReadsWhatPrefsSet) {
    const RunResult played = run("--headless " + data_dir() + " --set Current_Balance=-200 --set Audio_Vol=1.0 --script '" +
                           write("q.txt", "frames 1\n").string() + "'");
    ASSERT_EQ(played.exit_code, 0) << played.err;
    // The list is not in the order of setting, and the float keeps its dot, so 1.0 can be told
    // from an int and would be read back as a float.
    EXPECT_EQ(run("prefs " + data_dir() + " list").out, "Audio_Vol 1.0\nCurrent_Balance -200\n");
    // The folder may come before `prefs` too, as it does for a play.
    EXPECT_EQ(run(data_dir() + " prefs list").out, "Audio_Vol 1.0\nCurrent_Balance -200\n");
    EXPECT_EQ(run("prefs " + data_dir() + " set MNum 3").exit_code, 0);
    EXPECT_EQ(run("prefs " + data_dir() + " get MNum").out, "3\n");
    // A key that was never written reads as 0 and not as an error.
    EXPECT_EQ(run("prefs " + data_dir() + " get Never_Written").out, "0\n");
}

}  // namespace
