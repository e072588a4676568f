#include "platform/store/Store.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bw::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Values = std::map<std::string, StoreValue, std::less<>>;

// BUSWAY_KILLS=200 for a run by hand; the suite's own count keeps CI to a few tens of seconds.
int kills_wanted() {
    const char* wanted = std::getenv("BUSWAY_KILLS");
    return wanted != nullptr ? std::max(1, std::atoi(wanted)) : 50;
}

/// The autopilot drives a carrier level to its end, then the player goes on to the menu and stays.
constexpr const char* level_to_the_menu =
    "autopilot on\nwait 80\nautopilot off\npress GameManager_ZR.crossFunction\nframes 2\npress GameManager_ZR.OnNextButton\n"
    "wait 1000000\n";
/// The runs play the first four levels, the shortest, killed within this much of their play; the
/// runs that go on to the menu play level 1, which ends before it (at 70 s): the move to the menu
/// comes after that, and the trace writes nothing more there.
constexpr int levels_played = 4;
constexpr double played_seconds = 80.0;

StoreValue store_value(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int>();
    return value.get<float>();
}

/// What a killed run's trace says the store file may hold: the values at each hand-off to the
/// writer (batch 0: what the file held when the run began), and the writes no batch took.
struct TraceReading {
    std::vector<Values> at_batch;
    double end = 0.0;           ///< the trace time of its last whole line
    double oldest_unhanded = -1.0;  ///< trace time of the oldest write left out of every batch; -1: none
    std::vector<std::string> broken_rules;
};

TraceReading read_trace(const fs::path& trace, const Values& at_start) {
    TraceReading reading;
    reading.at_batch.push_back(at_start);
    Values now = at_start;
    std::vector<double> waiting;  // times of writes since the last hand-off
    std::ifstream in(trace);
    std::string line;
    // The last line may be cut by the kill: only lines that end are read.
    while (std::getline(in, line) && !in.eof()) {
        const nlohmann::json event = nlohmann::json::parse(line);
        reading.end = event["t"].get<double>();
        const std::string ev = event["ev"];
        if (ev == "pref") {
            // Only a change waits for a batch: a write of the value held changes nothing to commit.
            const auto [at, added] = now.try_emplace(event["key"].get<std::string>(), store_value(event["value"]));
            const StoreValue value = store_value(event["value"]);
            if (added || at->second != value) waiting.push_back(reading.end);
            at->second = value;
        } else if (ev == "commit") {
            if (event["batch"].get<std::size_t>() != reading.at_batch.size())
                reading.broken_rules.push_back("batches out of order: " + line);
            reading.at_batch.push_back(now);
            waiting.clear();
        }
        // A write waits at most a second of the game's clock, and the frame it lands in, for its batch.
        if (!waiting.empty() && reading.end > waiting.front() + 1.0 + 1.0 / 60 + 0.002)
            reading.broken_rules.push_back("a write of t=" + std::to_string(waiting.front()) + " still unhanded at " + line);
    }
    if (!waiting.empty()) reading.oldest_unhanded = waiting.front();
    return reading;
}

/// The trace's hand-offs as the test saw them appear while the game ran, with the time it saw each.
class TraceWatch {
public:
    explicit TraceWatch(fs::path trace) : tail_(std::move(trace)) {}
    void look(Clock::time_point now) {
        for (const nlohmann::json& event : tail_.new_lines()) {
            game_time_ = event["t"].get<double>();
            if (event["ev"] == "commit") seen_.push_back({now, event["batch"].get<std::size_t>()});
        }
    }
    /// The game's clock at the last line seen.
    double game_time() const { return game_time_; }
    /// The latest batch handed off before `moment`, 0 for none.
    std::size_t handed_before(Clock::time_point moment) const {
        std::size_t batch = 0;
        for (const auto& [when, number] : seen_) {
            if (when <= moment) batch = number;
        }
        return batch;
    }

private:
    TraceTail tail_;
    double game_time_ = 0.0;
    std::vector<std::pair<Clock::time_point, std::size_t>> seen_;
};

std::string shown(const Values& values) {
    std::ostringstream out;
    for (const auto& [key, value] : values) {
        out << key << '=';
        std::visit([&](auto v) { out << v; }, value);
        out << ' ';
    }
    return out.str();
}

// Autopilot plays write progress as they go (coins, the unlock, the reward) and are killed at
// random moments, each starting from the store the kill before left: the store always opens
// whole, holds exactly what the game had at one of its hand-offs to the writer, and holds every
// batch handed off a second or more before the kill.
TEST(KillDuringPlay, TheStoreOpensWholeWithEveryBatchHandedASecondBeforeTheKill) {
    char pattern[] = "/tmp/busway-kills-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path data = dir / "data";
    const fs::path script = dir / "levels.txt";
    std::ofstream(script) << level_to_the_menu;

    std::mt19937 random(16);
    std::uniform_int_distribution<int> level(1, levels_played);
    // Most kills fall anywhere in the play, by the game's clock whatever the machine's speed; every
    // tenth waits a second of the machine's clock in the menu, where nothing more is written.
    std::uniform_real_distribution<double> kill_time(0.0, played_seconds);
    const int wanted = kills_wanted();
    Values on_disk;
    int kills = 0;
    int whole_second_checks = 0;
    int in_flight = 0;  // kills that found the latest batch handed off not yet on disk
    for (int run = 0; kills < wanted && run < 2 * wanted; ++run) {
        const fs::path trace = dir / ("trace-" + std::to_string(run) + ".jsonl");
        const auto started = Clock::now();
        const bool in_the_menu = run % 10 == 9;
        const double kill_in_play = in_the_menu ? played_seconds : kill_time(random);
        GameProcess game({BUSWAY_BINARY, "--headless", "--data-dir", data.string(), "--scene", "GamePlay_ZR", "--set",
                          "Current_Mode=1", "--set", "Level_Num=" + std::to_string(in_the_menu ? 1 : level(random)), "--script",
                          script.string(), "--trace", trace.string()});
        ASSERT_TRUE(game.started());
        TraceWatch watch(trace);
        std::optional<Clock::time_point> kill_at;
        while (!(kill_at && Clock::now() >= *kill_at) && game.running()) {
            watch.look(Clock::now());
            if (!kill_at && watch.game_time() >= kill_in_play)
                kill_at = Clock::now() + (in_the_menu ? std::chrono::milliseconds(1200) : std::chrono::milliseconds(0));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto killed_at = Clock::now();
        game.signal(SIGKILL);
        const int status = game.wait();
        watch.look(killed_at);
        // A run may end on its own first (a fault it met, or the last level's end): it is not a kill.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            EXPECT_TRUE(WIFEXITED(status)) << "run " << run << " ended by signal " << WTERMSIG(status);
            std::cout << "run " << run << " ended on its own with " << WEXITSTATUS(status) << '\n';
            on_disk = Store::open(data / "progress.sqlite")->entries();
            continue;
        }
        ++kills;

        SCOPED_TRACE("run " + std::to_string(run) + ", killed after " +
                     std::to_string(std::chrono::duration<double>(killed_at - started).count()) + " s, at t=" +
                     std::to_string(watch.game_time()) + " of the game, trace " + trace.string());
        const TraceReading reading = read_trace(trace, on_disk);
        for (const std::string& broken : reading.broken_rules) ADD_FAILURE() << broken;
        const std::unique_ptr<Store> store = Store::open(data / "progress.sqlite");
        ASSERT_FALSE(store->notice()) << *store->notice();
        const Values& found = store->entries();
        std::optional<std::size_t> batch;
        for (std::size_t b = reading.at_batch.size(); b-- > 0 && !batch;) {
            if (reading.at_batch[b] == found) batch = b;
        }
        ASSERT_TRUE(batch) << "the file holds what the game never had at a hand-off: " << shown(found)
                           << "\n  at the last hand-off: " << shown(reading.at_batch.back());
        if (*batch + 1 < reading.at_batch.size()) ++in_flight;
        const std::size_t surely_written = watch.handed_before(killed_at - std::chrono::seconds(1));
        if (surely_written > 0) ++whole_second_checks;
        EXPECT_GE(*batch, surely_written) << "a batch handed off a second before the kill is lost";
        on_disk = found;
    }
    EXPECT_EQ(kills, wanted) << "too many runs ended on their own";
    EXPECT_GT(whole_second_checks, 0) << "no run lived a second past a hand-off";
    std::cout << kills << " kills, " << whole_second_checks << " a second or more after a hand-off, " << in_flight
              << " before the writer had the latest batch on disk; last store: " << shown(on_disk) << '\n';
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bw::test
