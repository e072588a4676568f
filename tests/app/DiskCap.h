#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace bw::test {

/// A second connection to the store that keeps its write-ahead log alive and grown, as the prefs
/// tool would while the game runs: the game then appends its commits behind the log's end. Capped
/// at the log's length (`capped_at`), the game opens, reads and plays as ever, and every commit it
/// tries fails at the disk; the log is grown past all else a run writes (trace, analytics,
/// screenshots), so only the store meets the cap.
class LogHolder {
public:
    LogHolder(const std::filesystem::path& store, std::uintmax_t grow_to) : log_(store.string() + "-wal") {
        if (sqlite3_open(store.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        exec("PRAGMA wal_autocheckpoint = 0; PRAGMA synchronous = OFF");
        // Each transaction adds a page to the log; the key is one the game never reads.
        for (int round = 0; !std::filesystem::exists(log_) || std::filesystem::file_size(log_) < grow_to; ++round) {
            exec("INSERT OR REPLACE INTO entries(key, kind, value) VALUES ('test.padding', 'int', " +
                 std::to_string(round) + ")");
        }
    }
    ~LogHolder() { sqlite3_close(db_); }
    LogHolder(const LogHolder&) = delete;
    LogHolder& operator=(const LogHolder&) = delete;

    /// Words to put before a command so that it runs with every file it writes capped at the
    /// log's length: a write past the cap fails (EFBIG) as on a disk that takes no more, and
    /// SIGXFSZ, ignored, does not stop the program.
    std::string capped_at() const {
        return "sh -c 'trap \"\" XFSZ; exec \"$@\"' sh prlimit --fsize=" +
               std::to_string(std::filesystem::file_size(log_)) + " ";
    }

private:
    void exec(const std::string& sql) const {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) ADD_FAILURE() << message;
        sqlite3_free(message);
    }

    std::filesystem::path log_;
    sqlite3* db_ = nullptr;
};

}  // namespace bw::test
