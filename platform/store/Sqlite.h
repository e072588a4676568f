#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bw::sqlite {

/// A failed SQLite call, with its primary result code so callers can tell damage from trouble.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    /// The primary SQLite result code (SQLITE_NOTADB, SQLITE_BUSY, ...).
    int code() const { return code_; }

private:
    int code_;
};

/// One connection to a database file, closed when destroyed.
class Database {
public:
    /// Opens `file` with SQLite open flags; throws Error when SQLite refuses.
    static Database open(const std::filesystem::path& file, int flags);

    /// Runs SQL made only of constants (no outside input), discarding any rows.
    void exec(const char* sql) const;
    /// The first column of the first row of a constant query.
    long long query_int(const char* sql) const;
    /// Throws Error with the connection's latest message when `code` is not a success.
    void check(int code) const;
    /// True when SQLite could only open the file for reading.
    bool read_only() const;
    /// True between BEGIN and the end of the transaction.
    bool in_transaction() const;
    /// How long a statement waits for another connection's lock before failing with SQLITE_BUSY.
    void set_busy_timeout(int milliseconds) const;
    /// When set, closing leaves the write-ahead log as it is instead of folding it into the file.
    void keep_wal_on_close(bool keep) const;
    sqlite3* get() const { return handle_.get(); }

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    explicit Database(sqlite3* db) : handle_(db) {}

    std::unique_ptr<sqlite3, Close> handle_;
};

/// A prepared statement; values are bound as parameters, never spliced into SQL.
class Statement {
public:
    Statement(const Database& db, std::string_view sql);

    /// Steps once: true while a row is available, false when done.
    bool step();
    /// Steps to the end and resets, ready for the next binding.
    void run();
    void reset();

    void bind(int index, std::string_view text);
    void bind(int index, long long value);
    void bind(int index, double value);
    void bind_null(int index);

    int column_type(int index) const;
    std::string_view column_text(int index) const;
    long long column_int(int index) const;
    double column_double(int index) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };

    void check(int code) const;

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalize> handle_;
};

}  // namespace bw::sqlite
