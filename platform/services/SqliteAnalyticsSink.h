#pragma once

#include "platform/services/AnalyticsSink.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bw {

/// The analytics log in an SQLite file: table events(id INTEGER PRIMARY KEY, name TEXT, value TEXT,
/// wall_time REAL seconds since the epoch), one row per event in the order recorded.
///
/// `record` only queues the event; a writer thread commits the queue in one transaction at most
/// once a second, and at once on `flush` and at destruction, so the frame never waits for the disk.
class SqliteAnalyticsSink : public AnalyticsSink {
public:
    /// The file's usual place: `data_dir`/analytics.sqlite.
    static std::filesystem::path file_in(const std::filesystem::path& data_dir);

    /// Opens or creates `file` (and its folder) and starts the writer. Throws std::runtime_error
    /// naming the file when it cannot be opened or is not an analytics database.
    explicit SqliteAnalyticsSink(const std::filesystem::path& file);
    /// Writes what is still queued, then stops the writer.
    ~SqliteAnalyticsSink() override;
    SqliteAnalyticsSink(const SqliteAnalyticsSink&) = delete;
    SqliteAnalyticsSink& operator=(const SqliteAnalyticsSink&) = delete;

    void record(std::string_view name, std::string_view value) override;
    /// Waits until every event recorded so far is in the file (at quit, in tests).
    void flush() override;
    /// The last failed write, if any: analytics never stops the game, so a failed batch is dropped
    /// and reported here.
    std::optional<std::string> problem() const;

private:
    struct Event {
        std::string name;
        std::string value;
        double wall_time = 0.0;
    };
    class Writer;

    void run();
    /// Waits for work; false once stopped with nothing left.
    bool wait_for_batch(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point next_commit);

    std::unique_ptr<Writer> writer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<Event> queue_;
    std::uint64_t recorded_ = 0;  ///< events ever queued
    std::uint64_t done_ = 0;      ///< events written (or dropped after a failure)
    std::uint64_t urgent_ = 0;    ///< write without the one-second pause until `done_` reaches this
    bool stopping_ = false;
    std::optional<std::string> problem_;
    std::thread thread_;
};

}  // namespace bw
