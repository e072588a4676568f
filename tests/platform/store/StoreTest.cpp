/*
 * Checks that typed values read back from memory, survive to the next run bit for bit, and reach
 * the file at a commit rather than at each write. Tests that need a file open a store in a fresh
 * temp folder, write, push the changes out with flush or the destructor, then look at the result
 * through another store or a separate SQLite connection, so that memory cannot answer for the
 * file. The crash test goes further: a forked child flushes round after round and reports through
 * a pipe, and the parent kills it mid-flush and inspects what is left.
 */
#include "StoreTesting.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bw::test {
namespace {

using namespace std::string_literals;

// The getter of the other kind gives zero instead of converting: distance holds 2.5f, yet get_int
// answers 0, not 2. Since a stored zero would read the same, has() is what tells an absent key
// from a present one.
TEST(StoreValues, AbsentKeysAndTheOtherKindReadZero) {
    const auto store = Store::in_memory();
    store->set_int("coins", 7);
    store->set_float("distance", 2.5f);
    store->set_int("retyped", 3);
    store->set_float("retyped", 1.5f);

    struct Case {
        const char* key;
        int as_int;
        float as_float;
        bool present;
    };
    const Case cases[] = {
        {"fuel", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {"Coins", 0, 0.0f, false},  // keys are case-sensitive
        {"coins", 7, 0.0f, true},
        {"distance", 0, 2.5f, true},
        {"retyped", 0, 1.5f, true},  // the later write's kind wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->get_int(c.key), c.as_int);
        EXPECT_EQ(store->get_float(c.key), c.as_float);
        EXPECT_EQ(store->has(c.key), c.present);
    }
}

TEST(StoreValues, EveryValueComesBackExactlyInTheNextRun) {
    const TempFolder folder;
    const auto file = folder / "save.db";
    // Some keys guard against ways of losing data: text pasted into SQL, names matched without
    // case, and names cut at an embedded nul, which the s suffix keeps inside the string.
    const std::vector<std::pair<std::string, StoreValue>> written = {
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"int.minus_one", -1},
        {"float.tenth", 0.1f},
        {"float.whole", 2.0f},  // must stay a float, not turn into the integer 2
        {"float.negative_zero", -0.0f},
        {"float.zero_then_negative_zero", 0.0f},
        {"float.smallest", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"Score", 1},
        {"score", 2},
        {"'); DROP TABLE entries; --", 3},
        {"ключ 🚌", 4.25f},
        {"nul\0inside"s, 5},
        {"retyped", 6},
    };
    {
        const auto store = Store::open(file);
        for (const auto& [key, value] : written) {
            if (const int* number = std::get_if<int>(&value)) {
                store->set_int(key, *number);
            } else {
                store->set_float(key, std::get<float>(value));
            }
        }
        store->set_float("retyped", 7.5f);
        // 0.0f == -0.0f is true, so a setter that skipped unchanged values with == would drop this
        // write and leave the positive zero in the file.
        store->set_float("float.zero_then_negative_zero", -0.0f);
    }  // the destructor alone must get everything to the file

    const auto reopened = Store::open(file);
    EXPECT_FALSE(reopened->notice());
    // No key is listed twice, so the map starts with 18 entries, and the two assignments below
    // replace values without adding any.
    std::map<std::string, StoreValue, std::less<>> expected(written.begin(), written.end());
    expected.insert_or_assign("retyped", 7.5f);
    expected.insert_or_assign("float.zero_then_negative_zero", -0.0f);
    // Equal sizes together with a find for each expected key rule out extra, merged or missing
    // entries; Score and score folded into one would already fail here.
    ASSERT_EQ(reopened->entries().size(), expected.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        const auto found = reopened->entries().find(key);
        ASSERT_NE(found, reopened->entries().end());
        EXPECT_TRUE(same_value(found->second, value));
    }
}

// Two stores are open on one file at once. The game loaded its values before volume was written,
// so its later commit must touch just its own changed key; rewriting the whole table from memory
// would lose the tool's volume.
TEST(StoreValues, PrefsToolWritesBesideARunningGame) {
    const TempFolder folder;
    const auto file = folder / "save.db";
    const auto game = Store::open(file);
    game->set_int("coins", 10);
    // Without this flush coins could still be in the game's memory alone, and the tool would read
    // 0.
    game->flush();

    {
        const auto tool = Store::open(file);
        EXPECT_EQ(tool->get_int("coins"), 10);
        tool->set_float("volume", 0.5f);
        tool->flush();
        EXPECT_FALSE(tool->write_error()) << *tool->write_error();
    }
    game->set_int("coins", 11);
    game->flush();

    const auto later = Store::open(file);
    EXPECT_EQ(later->get_int("coins"), 11);
    EXPECT_EQ(later->get_float("volume"), 0.5f);
}

// The observer reads the value back from the store instead of using the one passed in, so a call
// made before the write landed would record the old value, such as "coins int 0" for the first
// write.
TEST(StoreValues, ObserverHearsEveryWriteAfterItLands) {
    const auto store = Store::in_memory();
    std::vector<std::string> heard;
    store->set_observer([&](std::string_view key, const StoreValue& value) {
        const std::string now = std::holds_alternative<int>(value) ? "int " + std::to_string(store->get_int(key))
                                                                   : "float " + std::to_string(store->get_float(key));
        heard.push_back(std::string(key) + " " + now);
    });
    store->set_int("coins", 5);
    // An equal value is still announced, though it gives a commit nothing to write.
    store->set_int("coins", 5);
    store->set_float("coins", 1.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"coins int 5", "coins int 5", "coins float 1.500000"}));
}

TEST(StoreCommits, WritesStayInMemoryUntilCommitted) {
    const TempFolder folder;
    const auto file = folder / "save.db";
    const auto store = Store::open(file);
    store->set_int("coins", 1);
    store->flush();
    const auto before = on_disk(file);

    // These 200 writes to two keys must move neither the file nor the commit count, which stands
    // at 1 from the flush above.
    for (int frame = 0; frame < 100; ++frame) {
        store->set_int("coins", frame);
        store->set_float("distance", static_cast<float>(frame));
    }
    EXPECT_EQ(on_disk(file), before);
    EXPECT_EQ(store->commits(), 1u);

    store->commit();
    // The flush waits until the write has finished, so the file can be read right after; it must
    // not add a transaction of its own.
    store->flush();
    EXPECT_EQ(on_disk(file), (std::map<std::string, std::string>{{"coins", "int 99"}, {"distance", "float 99.0"}}));
    EXPECT_EQ(store->commits(), 2u) << "the frame's changes go in one transaction";
}

// Commits made by tick are at least a second apart, counted from the last one that had something
// to write: a at 1.0, b at 2.0, c at 3.0, d at 4.2. The times are passed in, so no real waiting is
// involved. A flush ignores the spacing, which brings in e as the fifth commit.
TEST(StoreCommits, TickCommitsAtMostOnceASecond) {
    const TempFolder folder;
    const auto file = folder / "save.db";
    const auto store = Store::open(file);

    store->set_int("a", 1);
    store->tick(1.0);  // commits a
    store->set_int("b", 1);
    store->tick(1.5);
    store->set_int("b", 2);
    store->tick(1.99);
    store->tick(2.0);  // commits both writes of b at once
    store->set_int("c", 1);
    store->tick(2.5);
    store->tick(3.0);  // commits c
    store->tick(3.5);
    store->tick(4.1);  // nothing changed: nothing to write, and the clock is not restarted
    store->set_int("d", 1);
    store->tick(4.2);  // over a second since the last commit: at once
    store->set_int("e", 1);
    // This is 0.4 seconds after the commit of d, so e stays pending until the flush.
    store->tick(4.6);
    store->flush();  // commits e
    store->set_int("e", 1);  // unchanged: nothing to write
    store->flush();

    EXPECT_EQ(store->commits(), 5u);
    EXPECT_EQ(on_disk(file), (std::map<std::string, std::string>{
                                 {"a", "int 1"}, {"b", "int 2"}, {"c", "int 1"}, {"d", "int 1"}, {"e", "int 1"}}));
}

TEST(StoreCommits, FailedCommitIsKeptAndRetried) {
    const TempFolder folder;
    const auto file = folder / "save.db";
    const auto store = Store::open(file);
    store->set_int("coins", 1);
    store->flush();

    const Sql other(file);
    other.exec("BEGIN IMMEDIATE");  // another process holds the write lock
    store->set_int("coins", 2);
    // The flush has to return with the error recorded; if it blocked until the lock was free, the
    // ROLLBACK below would never be reached.
    store->flush();
    ASSERT_TRUE(store->write_error());
    EXPECT_NE(store->write_error()->find(file.string()), std::string::npos) << *store->write_error();
    EXPECT_EQ(store->get_int("coins"), 2);

    other.exec("ROLLBACK");
    // Nothing is set again before this flush: the refused change must still be pending, or the
    // file would keep int 1.
    store->flush();
    EXPECT_FALSE(store->write_error());
    EXPECT_EQ(on_disk(file), (std::map<std::string, std::string>{{"coins", "int 2"}}));
}

/// What the child tells the parent: a round starts its flush, or is flushed and how long it took.
struct Report {
    // Both ends are the same program, so the raw struct can cross the pipe; at 8 bytes it is
    // within the size POSIX guarantees to write in one piece.
    std::int32_t round;
    std::int32_t flush_microseconds;  // negative while the flush is starting
};

// The child rewrites every slot with the round number, flushing and reporting each round.
[[noreturn]] void write_rounds_until_killed(const std::filesystem::path& file, int pipe_end) {
    constexpr int kSlots = 200;
    // _exit ends the child without running the exit handlers and static destructors that fork
    // copied from the test process.
    const auto tell = [pipe_end](const Report& report) {
        if (write(pipe_end, &report, sizeof report) != sizeof report) _exit(1);
    };
    try {
        const auto store = Store::open(file);
        for (std::int32_t round = 1;; ++round) {
            for (int slot = 0; slot < kSlots; ++slot) {
                store->set_int("slot" + std::to_string(slot), round);
                // The added half ties each float to its round: round 26 stores 26 in slot0 and
                // 26.5 in slot0.f, so the parent can check both kinds against one number.
                store->set_float("slot" + std::to_string(slot) + ".f", static_cast<float>(round) + 0.5f);
            }
            // Sent before the flush begins, so the parent can aim its kill inside it. The second
            // report follows a flush without an error, and that one counts the round as kept.
            tell({round, -1});
            const auto start = std::chrono::steady_clock::now();
            store->flush();
            if (store->write_error()) _exit(1);
            const auto took = std::chrono::steady_clock::now() - start;
            const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
            tell({round, static_cast<std::int32_t>(microseconds)});
        }
    } catch (...) {
        // An exception must not leave this function, or the forked copy would carry on as a second
        // test run.
        _exit(2);
    }
}

TEST(StoreCrash, KillDuringAFlushKeepsEveryCommittedValueAndAWholeFile) {
    const TempFolder folder;
    const auto file = folder / "save.db";
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    // The fork comes before this test opens a store, because threads other than the caller do not
    // survive it and an SQLite connection must not be carried across it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        write_rounds_until_killed(file, reports[1]);
    }
    // The parent's copy of the write end has to go, or read() would wait forever instead of
    // returning 0 if the child dies.
    close(reports[1]);

    // The kill comes halfway through the flush after the last counted one, timed by the one before,
    // so it falls inside a transaction.
    constexpr std::int32_t kRounds = 25;
    std::int32_t flushed = 0;
    std::int32_t last_flush_microseconds = 0;
    Report report{};
    // Finished reports count rounds 1 to 25. The starting report of round 26 ends the loop: if
    // flush 25 took 8000 microseconds, the parent sleeps 4000 and then kills. A short or failed
    // read ends it too, and the check on flushed below catches a child that stopped early.
    while (read(reports[0], &report, sizeof report) == sizeof report) {
        if (report.flush_microseconds >= 0) {
            flushed = report.round;
            last_flush_microseconds = report.flush_microseconds;
        } else if (report.round > kRounds) {
            std::this_thread::sleep_for(std::chrono::microseconds(last_flush_microseconds / 2));
            break;
        }
    }
    kill(child, SIGKILL);
    close(reports[0]);
    int status = 0;
    // Once the child is gone its file locks are released as well, so the checks below can open the
    // file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(flushed, kRounds) << "the child stopped early, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));

    // Checked before Store::open, so that nothing the store does on opening can mask damage.
    EXPECT_TRUE(passes_integrity_check(file));
    const auto store = Store::open(file);
    EXPECT_FALSE(store->notice());
    // Round kRounds was flushed; a parent slow to wake may kill a round or more later still.
    const int round = store->get_int("slot0");
    EXPECT_GE(round, kRounds);
    for (const auto& [key, value] : store->entries()) {
        SCOPED_TRACE(key);
        const bool is_float = key.ends_with(".f");
        EXPECT_TRUE(same_value(value, is_float ? StoreValue(static_cast<float>(round) + 0.5f) : StoreValue(round)))
            << "every slot comes from the same whole transaction";
    }
    EXPECT_EQ(store->entries().size(), 400u);
}

}  // namespace
}  // namespace bw::test
