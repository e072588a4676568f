/*
 * Wraps an SQLite connection and its prepared statements in owning handles and turns failed calls
 * into Error exceptions. A Statement is bound, stepped and read by column, while Database runs
 * constant SQL directly or through a short-lived Statement. Both build their errors in error_of,
 * which reads the connection's latest error state, so it has to run before another call on that
 * connection replaces it.
 */
#include "platform/store/Sqlite.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace bw::sqlite {

namespace {

bool from_the_file_system(int primary) {
    return primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_PERM;
}

// SQLite often keeps no errno for a failed write or sync, so its step is the clearest cause left.
const char* io_step(int extended) {
    switch (extended) {
        case SQLITE_IOERR_WRITE: return "writing to the disk failed";
        case SQLITE_IOERR_FSYNC:
        case SQLITE_IOERR_DIR_FSYNC: return "syncing to the disk failed";
        case SQLITE_IOERR_TRUNCATE: return "resizing a file failed";
        case SQLITE_IOERR_READ:
        case SQLITE_IOERR_SHORT_READ: return "reading from the disk failed";
        default: return nullptr;
    }
}

// The low byte of a result code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xff
// gives 10, SQLITE_IOERR. A system errno is preferred as the added cause, with the failed I/O step
// used when there is none.
Error error_of(sqlite3* db, int code) {
    const int primary = code & 0xff;
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // "unable to open database file" alone does not tell a folder from a permission or a full disk.
    const int system_error = db != nullptr && from_the_file_system(primary) ? sqlite3_system_errno(db) : 0;
    const char* step = db != nullptr && primary == SQLITE_IOERR ? io_step(sqlite3_extended_errcode(db)) : nullptr;
    if (system_error != 0) {
        message += " (" + std::generic_category().message(system_error) + ")";
    } else if (step != nullptr) {
        message += std::string(" (") + step + ")";
    }
    return Error(primary, message);
}

}  // namespace

// While statements are still open, sqlite3_close_v2 puts off the real close until the last is
// finalised.
void Database::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

Database Database::open(const std::filesystem::path& file, int flags) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // SQLite hands back a handle even on failure; owning it first frees it on every path.
    Database db(raw);
    // The message is copied out of the handle before unwinding closes it.
    if (code != SQLITE_OK) throw error_of(raw, code);
    return db;
}

void Database::exec(const char* sql) const { check(sqlite3_exec(get(), sql, nullptr, nullptr, nullptr)); }

// No row gives 0, the same as a stored 0 or NULL.
long long Database::query_int(const char* sql) const {
    Statement statement(*this, sql);
    return statement.step() ? statement.column_int(0) : 0;
}

void Database::check(int code) const {
    if (code != SQLITE_OK) throw error_of(get(), code);
}

bool Database::read_only() const { return sqlite3_db_readonly(get(), "main") == 1; }
// Some failures, such as a full disk, can make SQLite roll back by itself; asking here first
// avoids a ROLLBACK with no transaction open.
bool Database::in_transaction() const { return sqlite3_get_autocommit(get()) == 0; }
void Database::set_busy_timeout(int milliseconds) const { check(sqlite3_busy_timeout(get(), milliseconds)); }

void Database::keep_wal_on_close(bool keep) const {
    check(sqlite3_db_config(get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr));
}

void Statement::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Statement::Statement(const Database& db, std::string_view sql) : db_(db.get()) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    // Owned before the check, as in Database::open. The statement keeps the raw connection handle,
    // which stays the same when the Database object is moved.
    handle_.reset(raw);
    check(code);
}

bool Statement::step() {
    const int code = sqlite3_step(handle_.get());
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw error_of(db_, code);
}

void Statement::run() {
    // Reset even when a step throws, so a later transaction never finds this one still busy.
    try {
        while (step()) {
        }
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

// sqlite3_reset keeps bound values, so they are cleared separately and a parameter left unbound
// next time is NULL. Its result is ignored because it repeats the failure step already threw.
void Statement::reset() {
    sqlite3_reset(handle_.get());
    sqlite3_clear_bindings(handle_.get());
}

void Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go at once.
    // Parameters count from 1, columns from 0.
    check(sqlite3_bind_text(handle_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}

void Statement::bind(int index, long long value) { check(sqlite3_bind_int64(handle_.get(), index, value)); }
void Statement::bind(int index, double value) { check(sqlite3_bind_double(handle_.get(), index, value)); }
void Statement::bind_null(int index) { check(sqlite3_bind_null(handle_.get(), index)); }

int Statement::column_type(int index) const { return sqlite3_column_type(handle_.get(), index); }

// The text is fetched before its size because fetching may convert the value and change its
// length. The view lasts until the next step or reset; NULL reads as empty.
std::string_view Statement::column_text(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle_.get(), index));
    const int size = sqlite3_column_bytes(handle_.get(), index);
    return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

long long Statement::column_int(int index) const { return sqlite3_column_int64(handle_.get(), index); }
double Statement::column_double(int index) const { return sqlite3_column_double(handle_.get(), index); }

void Statement::check(int code) const {
    if (code != SQLITE_OK) throw error_of(db_, code);
}

}  // namespace bw::sqlite
