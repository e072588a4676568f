/*
 * Prints the recorded analytics events, or a count per name, from a log opened read-only. Both
 * printers build their query on one shared filter, bind the same two parameters and write a line
 * per row, as JSON or as tab-separated text. Results go to the output stream and messages to the
 * error stream, so piped output holds data alone. An exception while reading becomes exit code 1.
 */
#include "app/AnalyticsCommand.h"

#include "platform/services/SqliteAnalyticsSink.h"
#include "platform/settings/JsonText.h"
#include "platform/store/Sqlite.h"
#include "platform/trace/QuoteInput.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <ostream>

namespace bw {

namespace {

// The filters are bound as parameters: a name from the command line never becomes SQL.
constexpr const char* filter = " FROM events WHERE wall_time >= ?1 AND (?2 IS NULL OR name = ?2)";

// Rounds down, so a time before 1970 keeps the second it lies in: -0.5 becomes second -1,
// 23:59:59, where a plain cast would give 0. A time gmtime_r cannot convert prints as "?".
std::string utc_time(double seconds) {
    const std::time_t moment = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    char text[32] = "?";
    if (gmtime_r(&moment, &parts) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Indent -1 keeps the object on one line, and the replace handler swaps invalid UTF-8 for the
// replacement character where dump would otherwise throw.
std::string json_line(const nlohmann::ordered_json& line) {
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void bind_filters(sqlite::Statement& query, const AnalyticsOptions& options) {
    // Without a start time, minus infinity lets every finite time pass; without a name, the null
    // makes the filter's second half true.
    query.bind(1, options.since.value_or(-HUGE_VAL));
    if (options.event) query.bind(2, *options.event);
    else query.bind_null(2);
}

void print_events(const sqlite::Database& db, const AnalyticsOptions& options, std::ostream& out) {
    sqlite::Statement query(db, std::string("SELECT wall_time, name, value") + filter + " ORDER BY id");
    bind_filters(query, options);
    while (query.step()) {
        const std::string time = utc_time(query.column_double(0));
        const std::string name(query.column_text(1));
        const std::string value(query.column_text(2));
        if (options.json) out << json_line({{"time", time}, {"name", name}, {"value", value}}) << '\n';
        else out << time << '\t' << escaped(name) << '\t' << escaped(value) << '\n';
    }
}

void print_summary(const sqlite::Database& db, const AnalyticsOptions& options, std::ostream& out) {
    sqlite::Statement query(db, std::string("SELECT name, COUNT(*)") + filter + " GROUP BY name ORDER BY name");
    bind_filters(query, options);
    while (query.step()) {
        const std::string name(query.column_text(0));
        const long long count = query.column_int(1);
        if (options.json) out << json_line({{"name", name}, {"count", count}}) << '\n';
        else out << escaped(name) << '\t' << count << '\n';
    }
}

}  // namespace

int run_analytics_command(const AnalyticsOptions& options, std::ostream& out, std::ostream& errors) {
    const std::filesystem::path file = SqliteAnalyticsSink::file_in(options.data_dir);
    std::error_code error;
    // Having no log yet is a normal state, so it gives a message but exit code 0.
    if (!std::filesystem::exists(file, error)) {
        errors << "busway: no analytics recorded in " << quote_input(options.data_dir.string()) << '\n';
        return 0;
    }
    try {
        const sqlite::Database db = sqlite::Database::open(file, SQLITE_OPEN_READONLY);
        db.set_busy_timeout(2000);
        if (options.summary) print_summary(db, options, out);
        else print_events(db, options, out);
    } catch (const std::exception& e) {
        errors << "busway: cannot read the analytics log " << quote_input(file.string()) << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace bw
