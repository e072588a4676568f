/*
 * Runs the analytics command on a small SQLite log and checks its plain, JSON and summary output,
 * its filters and its failures; a last test covers the parsing of its options. The fixture records
 * three events in a fresh folder and closes the sink before a test starts. Its run() points the
 * options at that folder, checks the exit code and returns the printed lines, while error text
 * gathers in one stream over all runs of a test.
 */
#include "app/AnalyticsCommand.h"

#include "platform/services/SqliteAnalyticsSink.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bw {
namespace {

CommandLine parse(std::vector<const char*> args) {
    // The parser takes its arguments as main does, with the program's name first.
    args.insert(args.begin(), "busway");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

class AnalyticsCommand : public ::testing::Test {
protected:
    AnalyticsCommand() : folder(test::fresh_test_folder("busway-analytics-")) {
        SqliteAnalyticsSink sink(SqliteAnalyticsSink::file_in(folder));
        sink.record("Current_Playing_Level", "3");
        sink.record("Carrier_mode_", "3");
        sink.record("Current_Playing_Level", "bad\x1b[2Jvalue");
        // The events must be in the file before the command opens it through a connection of its
        // own.
        sink.flush();
    }
    ~AnalyticsCommand() override { std::filesystem::remove_all(folder); }

    /// The lines printed for these options, with the time column cut off.
    std::vector<std::string> run(AnalyticsOptions options, int expected_code = 0) {
        options.data_dir = folder;
        std::ostringstream out;
        EXPECT_EQ(run_analytics_command(options, out, errors), expected_code) << errors.str();
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            // Only the plain listing starts with a time, which differs from run to run. Cutting
            // after the first tab turns "time, tab, Carrier_mode_, tab, 3" into the last two
            // columns; a line without a tab stays whole, since npos + 1 is 0.
            lines.push_back(!options.json && !options.summary ? line.substr(line.find('\t') + 1) : line);
        }
        return lines;
    }

    std::filesystem::path folder;
    std::ostringstream errors;
};

TEST_F(AnalyticsCommand, PrintsTheEventsOldestFirstWithControlCharactersEscaped) {
    EXPECT_EQ(run({}), (std::vector<std::string>{"Current_Playing_Level\t3", "Carrier_mode_\t3",
                                                 "Current_Playing_Level\tbad\\x1b[2Jvalue"}));
}

TEST_F(AnalyticsCommand, FiltersByNameAndDateAndCountsByName) {
    AnalyticsOptions only_carrier;
    only_carrier.event = "Carrier_mode_";
    EXPECT_EQ(run(only_carrier), std::vector<std::string>{"Carrier_mode_\t3"});
    AnalyticsOptions quoted;
    // Pasted into a query, this text would make the condition true for every row. No output shows
    // that it was compared as a plain name.
    quoted.event = "x' OR '1'='1";
    EXPECT_TRUE(run(quoted).empty()) << "a name is a value, never SQL";

    AnalyticsOptions future;
    future.since = parse_iso_date("2999-01-01");
    EXPECT_TRUE(run(future).empty());
    AnalyticsOptions past;
    past.since = parse_iso_date("2000-01-01T00:00:00");
    EXPECT_EQ(run(past).size(), 3u);

    AnalyticsOptions summary;
    summary.summary = true;
    // The summary does not follow the order of recording: Carrier_mode_ was recorded second but
    // comes first.
    EXPECT_EQ(run(summary), (std::vector<std::string>{"Carrier_mode_\t1", "Current_Playing_Level\t2"}));
    summary.json = true;
    EXPECT_EQ(run(summary).front(), R"({"name":"Carrier_mode_","count":1})");
}

TEST_F(AnalyticsCommand, JsonLinesCarryTimeNameAndValue) {
    AnalyticsOptions json;
    json.json = true;
    const nlohmann::json first = nlohmann::json::parse(run(json).front());
    EXPECT_EQ(first["name"], "Current_Playing_Level");
    EXPECT_EQ(first["value"], "3");
    EXPECT_TRUE(first["time"].get<std::string>().ends_with("Z"));
}

TEST_F(AnalyticsCommand, AMissingLogPrintsNothingAndABrokenOneFails) {
    std::filesystem::remove(SqliteAnalyticsSink::file_in(folder));
    // A log that does not exist counts as success with a note on the error stream, while an
    // unreadable one gives exit code 1.
    EXPECT_TRUE(run({}).empty());
    EXPECT_NE(errors.str().find("no analytics recorded"), std::string::npos);
    std::ofstream(SqliteAnalyticsSink::file_in(folder)) << "not a database, just words";
    run({}, 1);
    EXPECT_NE(errors.str().find("cannot read the analytics log"), std::string::npos);
}

TEST(AnalyticsCommandLine, ReadsItsOptionsAndRefusesABadDate) {
    const CommandLine line = parse({"analytics", "--data-dir", "/tmp/x", "--event", "Win", "--json", "--summary",
                                    "--since", "2026-12-24"});
    const auto& options = std::get<AnalyticsOptions>(line.command);
    EXPECT_EQ(options.data_dir, "/tmp/x");
    EXPECT_EQ(options.event, "Win");
    EXPECT_TRUE(options.json);
    EXPECT_TRUE(options.summary);
    // Midnight UTC of the given day in seconds since 1970: 20811 days of 86400 seconds.
    EXPECT_DOUBLE_EQ(*options.since, 1798070400.0);
    // In order: a day that does not exist, the day before the year, an hour past 23, a space in
    // place of the T, and nothing.
    for (const char* bad : {"2026-02-30", "24-12-2026", "2026-12-24T25:00:00", "2026-12-24 10:00:00", ""}) {
        EXPECT_THROW(parse({"analytics", "--since", bad}), std::invalid_argument) << bad;
    }
    EXPECT_THROW(parse({"--headless", "analytics"}), std::invalid_argument);
}

}  // namespace
}  // namespace bw
