#include "TestFolder.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bw::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The game binary run to its end with `env` before it (NAME=VALUE words) and `args` after it; the
/// exit code (-1 for a signal) and what it said on standard error.
struct Ran {
    int exit_code = -1;
    std::string err;
};

/// Faults the machine deals the game (a data file gone, a settings file it may not read, a disk
/// that fills or a folder that goes read-only while it plays), each in a folder of the test's own.
class MachineFault : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fresh_test_folder("busway-fault-");
        // Another user may run the game in it.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        if (!mounted_.empty()) std::system(("umount '" + mounted_.string() + "'").c_str());
        fs::remove_all(dir_);
    }

    Ran run(const std::vector<std::string>& env, const std::vector<std::string>& args, bool as_nobody = false) const {
        std::vector<std::string> words;
        if (as_nobody) words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        words.insert(words.end(), {"/usr/bin/env", "XDG_CONFIG_HOME=" + (dir_ / "config").string()});
        words.insert(words.end(), env.begin(), env.end());
        words.emplace_back(BUSWAY_BINARY);
        words.insert(words.end(), args.begin(), args.end());
        const fs::path err = dir_ / "err.txt";
        GameProcess game(words, err);
        const int status = game.wait();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(err)};
    }
    std::string prefs(const fs::path& data, const std::string& action) const {
        const fs::path out = dir_ / "prefs.txt";
        std::system((std::string(BUSWAY_BINARY) + " prefs --data-dir '" + data.string() + "' " + action + " >'" +
                     out.string() + "' 2>&1").c_str());
        return slurp(out);
    }
    /// The files beside the store: none set aside.
    static std::vector<std::string> store_files(const fs::path& data) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("progress.sqlite") && name != "progress.sqlite-wal" && name != "progress.sqlite-shm")
                names.push_back(name);
        }
        return names;
    }
    /// A folder on a tmpfs of `kib` of its own; false where this machine lets no test mount one.
    bool small_disk(const fs::path& at, int kib) {
        fs::create_directories(at);
        const std::string mount = "mount -t tmpfs -o size=" + std::to_string(kib) + "k tmpfs '" + at.string() +
                                  "' 2>/dev/null";
        if (std::system(mount.c_str()) != 0) return false;
        mounted_ = at;
        return true;
    }
    /// True when a game run as nobody is kept from a file root made unreadable to it.
    bool can_run_as_nobody() const {
        if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) return false;
        return std::system(("/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups test -x " +
                            std::string(BUSWAY_BINARY)).c_str()) == 0;
    }

    fs::path dir_;
    fs::path mounted_;
};

// Every file of the assets is read at the start: a missing one, or a folder in its place, stops the
// game with a message naming it, and the saved progress is kept as it was.
TEST_F(MachineFault, AnAssetMissingOrAFolderInItsPlaceIsNamedAndTheProgressKept) {
    const fs::path assets = fs::path(BUSWAY_SOURCE_DIR) / "assets";
    const fs::path data = dir_ / "data";
    ASSERT_EQ(prefs(data, "set Max_Mode_1 7"), "");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), assets);
        for (const bool folder : {false, true}) {
            SCOPED_TRACE(relative.string() + (folder ? " is a folder" : " is missing"));
            const fs::path copy = dir_ / "assets";
            fs::remove_all(copy);
            fs::copy(assets, copy, fs::copy_options::recursive);
            fs::remove(copy / relative);
            if (folder) fs::create_directory(copy / relative);
            const Ran ran = run({"BUSWAY_ASSETS=" + copy.string()},
                                {"--headless", "--data-dir", data.string(), "--set", "Max_Mode_1=9"});
            EXPECT_NE(ran.exit_code, 0);
            EXPECT_NE(ran.err.find(relative.filename().string()), std::string::npos) << ran.err;
            if (relative != "buses.json") {
                const std::string why = folder ? "it is a folder" : "there is no such file";
                EXPECT_NE(ran.err.find((copy / relative).string() + ": cannot be read (" + why + ")"),
                          std::string::npos) << ran.err;
            }
            EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
            EXPECT_EQ(prefs(data, "get Max_Mode_1"), "7\n");
            EXPECT_EQ(store_files(data), std::vector<std::string>{"progress.sqlite"});
        }
    }
}

// A settings file the game cannot read is told with its reason, and the game plays on the defaults.
TEST_F(MachineFault, ASettingsFileThatCannotBeReadIsToldAndTheGamePlays) {
    const fs::path settings = dir_ / "config" / "busway" / "settings.json";
    fs::create_directories(settings);
    const fs::path script = dir_ / "play.txt";
    std::ofstream(script) << "frames 2\n";
    const std::vector<std::string> play = {"--headless", "--scene", "Proving_Ground", "--script", script.string()};
    std::vector<std::string> args = play;
    args.insert(args.end(), {"--data-dir", (dir_ / "data").string()});
    Ran ran = run({}, args);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "busway: " + settings.string() + ": is not a regular file; every setting keeps its default\n");

    if (!can_run_as_nobody()) GTEST_SKIP() << "no other user to run the game as: a file root cannot read is none";
    fs::remove(settings);
    std::ofstream(settings) << R"({"graphics_quality": "low"})";
    fs::permissions(settings, fs::perms::none);
    const fs::path own = dir_ / "nobody";
    fs::create_directory(own);
    ASSERT_EQ(chown(own.c_str(), nobody, nobody), 0);
    args = play;
    args.insert(args.end(), {"--data-dir", (own / "data").string()});
    ran = run({}, args, true);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err, "busway: " + settings.string() +
                           ": cannot be read (Permission denied); every setting keeps its default\n");
}

/// A carrier level played by the autopilot, long enough past its end for the store to retry its
/// commits: coins at 4 to 7 s, the unlock at 22 s.
constexpr const char* first_level = "autopilot on\nwait 70\nwait 200\n";

/// Runs the game in the background until its trace shows a line for which `until` holds; stops it
/// there (SIGSTOP) and returns false when the game ended first.
bool play_until(GameProcess& game, TraceTail& trace, const std::function<bool(const nlohmann::json&)>& until) {
    game.signal(SIGCONT);
    while (game.running()) {
        for (const nlohmann::json& line : trace.new_lines()) {
            if (until(line)) {
                game.signal(SIGSTOP);
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

bool logged(const nlohmann::json& line, std::string_view start) {
    return line["ev"] == "log" && line["text"].get<std::string>().starts_with(start);
}

// The disk fills while the level is played: the game says so once, keeps the progress in memory,
// and writes all of it as soon as the disk has room again; the run ends well.
TEST_F(MachineFault, ADiskThatFillsWhilePlayingLosesNothingOnceItHasRoomAgain) {
    const fs::path disk = dir_ / "disk";
    if (!small_disk(disk, 1024)) GTEST_SKIP() << "this machine lets no test mount a small disk";
    const fs::path script = dir_ / "level.txt";
    std::ofstream(script) << first_level;
    const fs::path trace_file = dir_ / "trace.jsonl";
    GameProcess game({BUSWAY_BINARY, "--headless", "--data-dir", (disk / "data").string(), "--scene", "GamePlay_ZR",
                      "--set", "Current_Mode=1", "--set", "Level_Num=1", "--script", script.string(), "--trace",
                      trace_file.string()},
                     dir_ / "err.txt");
    TraceTail trace(trace_file);
    ASSERT_TRUE(play_until(game, trace, [](const nlohmann::json& line) { return line["ev"] == "commit"; }));
    {
        // Filled to the last byte while the game is held.
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    ASSERT_TRUE(play_until(game, trace, [](const nlohmann::json& line) {
        return logged(line, "Saved progress cannot be written at ");
    })) << slurp(dir_ / "err.txt");
    fs::remove(disk / "filler");
    ASSERT_TRUE(play_until(game, trace, [](const nlohmann::json& line) {
        return logged(line, "Saved progress is written to ");
    })) << slurp(dir_ / "err.txt");
    game.signal(SIGCONT);
    const int status = game.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir_ / "err.txt");
    const std::string err = slurp(dir_ / "err.txt");
    // Told once each way, naming the file and the cause (which the library words as the write found it).
    const std::string file = (disk / "data" / "progress.sqlite").string();
    const std::string failed = "busway: Saved progress cannot be written at " + file + ": ";
    EXPECT_TRUE(err.starts_with(failed)) << err;
    const std::string cause = err.substr(0, err.find('\n')).substr(std::min(failed.size(), err.size()));
    EXPECT_TRUE(cause.starts_with("database or disk is full") || cause.starts_with("disk I/O error (No space left on device)"))
        << cause;
    EXPECT_TRUE(err.ends_with("\nbusway: Saved progress is written to " + file + " again.\n")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(prefs(disk / "data", "list"), "Current_Balance 15\nCurrent_Mode 1\nLevel_Num 1\nMax_Mode_1 2\n");
}

// The data folder and the store's files turn read-only while the level is played. What the game
// has open it may go on writing, and then the level's progress is all kept; or a write needs a file
// anew (the log, when the writer had not yet made it), and then the game says so and ends with an
// error. Never a silent loss, never a damaged store; the next start names the read-only file and
// ends before any play, the progress untouched.
TEST_F(MachineFault, AStoreMadeReadOnlyWhilePlayingIsToldOrKeptAndTheNextStartSaysSo) {
    if (!can_run_as_nobody()) GTEST_SKIP() << "root writes where others cannot: no other user to play as";
    const fs::path own = dir_ / "nobody";
    fs::create_directory(own);
    ASSERT_EQ(chown(own.c_str(), nobody, nobody), 0);
    const fs::path script = dir_ / "level.txt";
    std::ofstream(script) << "autopilot on\nwait 70\n";
    fs::permissions(script, fs::perms::owner_read | fs::perms::others_read);
    const fs::path data = own / "data";
    const std::vector<std::string> as_nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                                "--clear-groups", BUSWAY_BINARY, "--headless", "--data-dir",
                                                data.string(), "--scene", "GamePlay_ZR", "--set", "Current_Mode=1",
                                                "--set", "Level_Num=1", "--script", script.string(), "--trace"};
    std::vector<std::string> args = as_nobody;
    args.push_back((own / "trace.jsonl").string());
    GameProcess game(args, dir_ / "err.txt");
    TraceTail trace(own / "trace.jsonl");
    ASSERT_TRUE(play_until(game, trace, [](const nlohmann::json& line) { return line["ev"] == "commit"; }));
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    game.signal(SIGCONT);
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status));
    const std::string err = slurp(dir_ / "err.txt");
    const std::string played = "Current_Balance 15\nCurrent_Mode 1\nLevel_Num 1\nMax_Mode_1 2\n";
    const std::string kept = prefs(data, "list");
    EXPECT_EQ(store_files(data), std::vector<std::string>{"progress.sqlite"});
    if (WEXITSTATUS(status) == 0) {
        EXPECT_EQ(err, "");
        EXPECT_EQ(kept, played);
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string told = "busway: Saved progress cannot be written at " + (data / "progress.sqlite").string();
        EXPECT_TRUE(err.starts_with(told)) << err;
        EXPECT_TRUE(err.ends_with("; the progress not yet saved is lost\n")) << err;
        std::istringstream lines(kept);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_NE(played.find(line + "\n"), std::string::npos) << line << " was never played";
        }
    }

    args = as_nobody;
    args.push_back((own / "trace2.jsonl").string());
    GameProcess again(args, dir_ / "err2.txt");
    const int again_status = again.wait();
    EXPECT_TRUE(WIFEXITED(again_status) && WEXITSTATUS(again_status) == 1);
    EXPECT_EQ(slurp(dir_ / "err2.txt"), "busway: Saved progress cannot be written at " +
                                            (data / "progress.sqlite").string() + ": the file is read-only\n");
    EXPECT_EQ(prefs(data, "list"), kept);
}

}  // namespace
}  // namespace bw::test
