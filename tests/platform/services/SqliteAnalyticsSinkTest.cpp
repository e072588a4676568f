/*
 * Checks the SQLite analytics sink by writing events through it and reading the file back over a
 * second, read-only connection. Events are handed in by record, and flush or the sink's destructor
 * must have them in the file by the time it returns. A file the sink cannot use has to make its
 * constructor throw. Each test works in a temporary folder that the fixture removes.
 */
#include "platform/services/SqliteAnalyticsSink.h"

#include "platform/services/Services.h"
#include "platform/store/Sqlite.h"
#include "platform/trace/Trace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bw {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::pair<std::string, std::string>>;

class SqliteAnalyticsSinkTest : public ::testing::Test {
protected:
    SqliteAnalyticsSinkTest() {
        const std::string test_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / ("busway-analytics-" + std::to_string(::getpid()) + "-" + test_name);
        fs::remove_all(folder);
        // The folder is removed but not made here: the code under test has to cope with a missing
        // one, and the tests that plant a file create its parent themselves.
        file = SqliteAnalyticsSink::file_in(folder / "data");
    }
    ~SqliteAnalyticsSinkTest() override { fs::remove_all(folder); }

    // What another connection sees in the file, in id order.
    Rows rows() const {
        const sqlite::Database db = sqlite::Database::open(file, SQLITE_OPEN_READONLY);
        sqlite::Statement select(db, "SELECT name, value, wall_time FROM events ORDER BY id");
        Rows found;
        while (select.step()) {
            EXPECT_GT(select.column_double(2), 1.6e9) << "wall_time is seconds since the epoch";
            found.emplace_back(select.column_text(0), select.column_text(1));
        }
        return found;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(SqliteAnalyticsSinkTest, EventsReachTheTraceAndAfterFlushTheFile) {
    Trace trace;
    std::vector<Trace::Fields> lines;
    trace.set_listener([&](const Trace::Fields& line) { lines.push_back(line); });
    Services services(trace, true);
    auto owned = std::make_unique<SqliteAnalyticsSink>(file);
    // Taken before the move below hands the sink to services, so that problem() can still be asked
    // at the end.
    SqliteAnalyticsSink& sink = *owned;
    services.set_analytics_sink(std::move(owned));

    services.analytics("MainMenu_Play", "");
    services.analytics("Level_Button_Pressed", "3");
    // Were the value pasted into the SQL text, its quote would end the literal; it has to come
    // back unchanged.
    services.analytics("Exit_Button_ ", "'); DROP TABLE events; --");
    services.flush();

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["name"], "Exit_Button_ ");
    EXPECT_EQ(
        rows(),
        (Rows{{"MainMenu_Play", ""}, {"Level_Button_Pressed", "3"}, {"Exit_Button_ ", "'); DROP TABLE events; --"}}));
    EXPECT_EQ(sink.problem(), std::nullopt);
}

TEST_F(SqliteAnalyticsSinkTest, FlushWaitsForEventsRecordedWhileABatchIsBeingWritten) {
    SqliteAnalyticsSink sink(file);
    Rows expected;
    for (int i = 0; i < 500; ++i) {
        sink.record("tick", std::to_string(i));
        expected.emplace_back("tick", std::to_string(i));
        // Flushes after events 0, 100, 200, 300 and 400; the 99 after that are left to the last
        // flush, and the ids must still follow the order of recording.
        if (i % 100 == 0) sink.flush();
    }
    sink.flush();

    EXPECT_EQ(rows(), expected);
}

TEST_F(SqliteAnalyticsSinkTest, DestructionWritesWhatIsQueuedAndAReopenedFileAppends) {
    {
        SqliteAnalyticsSink sink(file);
        sink.record("first_run", "1");
    }
    {
        SqliteAnalyticsSink sink(file);
        sink.record("second_run", "2");
    }

    EXPECT_EQ(rows(), (Rows{{"first_run", "1"}, {"second_run", "2"}}));
}

TEST_F(SqliteAnalyticsSinkTest, FileThatIsNotADatabaseIsRefusedByName) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "these are not the events you are looking for, not even a little bit of them";

    try {
        SqliteAnalyticsSink sink(file);
        FAIL() << "opened a file that is not a database";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string() + ": cannot open the analytics log"), std::string::npos)
            << e.what();
    }
}

TEST_F(SqliteAnalyticsSinkTest, TableOfAnotherShapeIsRefused) {
    fs::create_directories(file.parent_path());
    // The temporary connection closes at the end of this statement, so the sink meets a finished
    // file whose events table has the right name but other columns.
    sqlite::Database::open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).exec("CREATE TABLE events(x)");

    // Braces are needed: with parentheses the statement would declare a variable called file.
    EXPECT_THROW(SqliteAnalyticsSink{file}, std::runtime_error);
}

}  // namespace
}  // namespace bw
