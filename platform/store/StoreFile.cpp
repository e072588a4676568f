#include "platform/store/StoreFile.h"

#include "platform/store/Folder.h"

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace bw::store_file {

namespace fs = std::filesystem;

namespace {

// 'BWAY' in the header's application_id field, and the layout version in user_version.
constexpr long long kApplicationId = 0x42574159;
constexpr long long kFormatVersion = 1;
constexpr const char* kMark = "PRAGMA application_id = 1113014617; PRAGMA user_version = 1";
static_assert(kApplicationId == 1113014617);

// SQLite keeps this text verbatim in sqlite_master, so comparing it recognises the layout exactly.
// `value` has no declared type: any affinity would turn a REAL like 2.0 into an INTEGER.
constexpr const char* kEntriesTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float')), value) WITHOUT ROWID";

// Long enough to ride out a commit of the game and the prefs tool at once, short enough that a
// stuck lock only delays the retry at the next commit.
constexpr int kBusyMilliseconds = 250;

constexpr std::array<std::string_view, 3> kSideFiles = {"-wal", "-shm", "-journal"};

/// The file is not a Busway store, or not a readable one.
class Damaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::runtime_error unusable(const fs::path& file, std::string_view reason) {
    return std::runtime_error("Saved progress cannot be written at " + file.string() + ": " + std::string(reason));
}

void prepare_folder(const fs::path& file) {
    const fs::path folder = file.parent_path();
    try {
        make_folder(folder);
    } catch (const std::runtime_error& error) {
        throw unusable(file, error.what());
    }
    // SQLite would only say "unable to open database file (No such file or directory)".
    std::error_code error;
    if (fs::exists(file, error)) return;
    const fs::path place = folder.empty() ? fs::current_path(error) : folder;
    if (::access(place.c_str(), W_OK | X_OK) != 0) {
        const std::string cause = std::generic_category().message(errno);
        throw unusable(file, "the folder " + place.string() + " takes no new files (" + cause + ")");
    }
}

bool is_blank(const sqlite::Database& db) {
    return db.query_int("SELECT count(*) FROM sqlite_master") == 0 && db.query_int("PRAGMA application_id") == 0 &&
           db.query_int("PRAGMA user_version") == 0;
}

void initialise(const sqlite::Database& db) {
    db.exec("BEGIN IMMEDIATE");
    // Another process may have made the store between the look and the lock.
    if (is_blank(db)) {
        db.exec(kEntriesTable);
        db.exec(kMark);
    }
    db.exec("COMMIT");
}

void check_layout(const sqlite::Database& db) {
    const bool marked = db.query_int("PRAGMA application_id") == kApplicationId &&
                        db.query_int("PRAGMA user_version") == kFormatVersion;
    if (!marked) throw Damaged("not marked as a Busway store");
    sqlite::Statement table(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'entries'");
    if (!table.step() || table.column_text(0) != std::string_view(kEntriesTable))
        throw Damaged("not laid out as a Busway store");
    // A row that breaks the kind's CHECK is one row the store cannot read, not damage to the file:
    // the check looks at the file's structure alone, and `load` at each row.
    db.exec("PRAGMA ignore_check_constraints = 1");
    sqlite::Statement check(db, "PRAGMA quick_check");
    const bool whole = check.step() && check.column_text(0) == "ok";
    check.reset();
    db.exec("PRAGMA ignore_check_constraints = 0");
    if (!whole) throw Damaged("fails its integrity check");
}

bool fits_float(double value) { return std::isinf(value) || (value >= -FLT_MAX && value <= FLT_MAX); }

// The row's value, or nothing when this store could not have written it: a kind it does not know,
// a value of another type or outside its type's range.
std::optional<StoreValue> read_value(const sqlite::Statement& row) {
    const std::string_view kind = row.column_text(1);
    const int type = row.column_type(2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const long long value = row.column_int(2);
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
    }
    // SQLite cannot hold NaN as a REAL and stores NULL instead.
    if (kind == "float" && type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    if (kind == "float" && type == SQLITE_FLOAT) {
        const double value = row.column_double(2);
        if (fits_float(value) && static_cast<double>(static_cast<float>(value)) == value)
            return static_cast<float>(value);
    }
    return std::nullopt;
}

/// What the entries table held: the rows that read, and the keys of those that did not.
struct Rows {
    Values values;
    std::vector<std::string> lost;
    /// False when the file's own header forbids writing to it (a format SQLite only reads).
    bool writable = true;
};

Rows load(const sqlite::Database& db) {
    Rows rows;
    sqlite::Statement row(db, "SELECT key, kind, value FROM entries ORDER BY key");
    while (row.step()) {
        // The game writes text keys only; a key of another type could not be written back as it is.
        // Asked before the key is read as text, which converts it.
        const bool text_key = row.column_type(0) == SQLITE_TEXT;
        std::string key(row.column_text(0));
        const std::optional<StoreValue> value = text_key ? read_value(row) : std::optional<StoreValue>();
        if (value) {
            rows.values.emplace_hint(rows.values.end(), std::move(key), *value);
        } else {
            rows.lost.push_back(std::move(key));
        }
    }
    return rows;
}

void prepare_for_writing(const sqlite::Database& db) {
    // WAL lets the prefs tool read while the game writes. FULL syncs the log at every commit, so
    // even a power cut keeps each committed second; it costs the writer thread, never the frame.
    // Should a file system refuse WAL, SQLite keeps its rollback journal, which is as safe.
    db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
    db.keep_wal_on_close(false);
}

// The codes of a disk, a folder or another process in the way: the file may be fine. Anything else
// SQLite says of a file it reads ("file is not a database", "unsupported file format", "malformed
// schema") is the file's own fault.
bool from_the_surroundings(int code) {
    switch (code) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL: return true;
        default: return false;
    }
}

[[noreturn]] void fail_reading(const fs::path& file, const sqlite::Error& error) {
    if (from_the_surroundings(error.code())) throw unusable(file, error.what());
    throw Damaged(error.what());
}

sqlite::Database connect(const fs::path& file) {
    try {
        sqlite::Database db = sqlite::Database::open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (db.read_only()) throw unusable(file, "the file is read-only");
        db.set_busy_timeout(kBusyMilliseconds);
        // A foreign file's log is part of its bytes: looking at it must not fold the log in.
        db.keep_wal_on_close(true);
        return db;
    } catch (const sqlite::Error& error) {
        throw unusable(file, error.what());
    }
}

/// A connection to a store file that has been read, not yet written.
struct Reading {
    sqlite::Database db;
    Rows rows;
};

// Opens the file as a store, laying out a blank one, and reads its rows; throws Damaged when the
// file is not a readable store.
Reading read_store(const fs::path& file) {
    sqlite::Database db = connect(file);
    try {
        const bool blank = is_blank(db);
        // Known once the header is read: a file opened read-only for its rights was refused before.
        const bool writable = !db.read_only();
        if (blank && !writable) throw Damaged("a blank file that may not be written");
        if (blank) initialise(db);
        check_layout(db);
        Rows rows = load(db);
        rows.writable = writable;
        return Reading{std::move(db), std::move(rows)};
    } catch (const sqlite::Error& error) {
        fail_reading(file, error);
    }
}

Opened for_writing(const fs::path& file, Reading reading, std::optional<std::string> notice) {
    try {
        prepare_for_writing(reading.db);
    } catch (const sqlite::Error& error) {
        fail_reading(file, error);
    }
    return Opened{std::move(reading.db), std::move(reading.rows.values), std::move(notice)};
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool free_for_aside(const fs::path& candidate) {
    if (present(candidate)) return false;
    for (const std::string_view side : kSideFiles) {
        if (present(candidate.string() + std::string(side))) return false;
    }
    return true;
}

fs::path aside_name(const fs::path& file, std::string_view why) {
    const std::string base = file.string() + "." + std::string(why) + "-" + timestamp();
    fs::path candidate = base;
    for (int counter = 2; !free_for_aside(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
    return candidate;
}

void move_if_present(const fs::path& from, const fs::path& to) {
    if (!present(from)) return;
    std::error_code error;
    fs::rename(from, to, error);
    if (error) throw unusable(from, "the file cannot be set aside (" + error.message() + ")");
}

fs::path set_aside(const fs::path& file) {
    const fs::path target = aside_name(file, "damaged");
    // Side files go first: a log left behind at the old name would be replayed into the fresh store.
    for (const std::string_view side : kSideFiles)
        move_if_present(file.string() + std::string(side), target.string() + std::string(side));
    move_if_present(file, target);
    return target;
}

// A log whose file is gone or empty belongs to no store this game can open (the game lays its file
// out before it ever keeps a log): SQLite would drop it, or replay it into the fresh file. It is
// kept under a name of its own, with its index.
std::optional<fs::path> set_orphaned_log_aside(const fs::path& file) {
    const fs::path log = file.string() + "-wal";
    if (!present(log)) return std::nullopt;
    std::error_code error;
    if (present(file) && !(fs::is_regular_file(file, error) && fs::file_size(file, error) == 0)) return std::nullopt;
    const fs::path target = aside_name(file, "orphaned");
    move_if_present(file.string() + "-shm", target.string() + "-shm");
    move_if_present(log, target.string() + "-wal");
    return target.string() + "-wal";
}

// A key of the file, made safe to show: it may hold anything.
std::string shown_key(std::string_view key) {
    constexpr std::size_t longest = 40;
    std::string shown = "\"";
    for (const char c : key.substr(0, longest)) {
        if (c >= 0x20 && c <= 0x7e && c != '"' && c != '\\') {
            shown += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            shown += hex;
        }
    }
    return shown + (key.size() > longest ? "...\"" : "\"");
}

std::string shown_keys(const std::vector<std::string>& keys) {
    constexpr std::size_t most_shown = 10;
    std::string list;
    for (std::size_t i = 0; i < keys.size() && i < most_shown; ++i) list += (i > 0 ? ", " : "") + shown_key(keys[i]);
    if (keys.size() > most_shown) list += " and " + std::to_string(keys.size() - most_shown) + " more";
    return list;
}

std::string notice_for(const fs::path& aside) {
    return "Your saved progress could not be read, so a fresh start was made; the old file was kept as " +
           aside.string() + ".";
}

std::string notice_for_lost(const std::vector<std::string>& lost, const fs::path& aside) {
    return "Part of your saved progress could not be read and is lost: " + shown_keys(lost) +
           "; everything else is kept, and the old file was set aside as " + aside.string() + ".";
}

std::string notice_for_unwritable(const fs::path& aside) {
    return "Your saved progress was in a file the game may not write, so it goes on in a fresh one; the old file "
           "was set aside as " + aside.string() + ".";
}

std::string notice_for_orphan(const fs::path& log) {
    return "Your saved progress was missing but for its log, so a fresh start was made; the log was kept as " +
           log.string() + ".";
}

}  // namespace

Opened open(const fs::path& file) {
    prepare_folder(file);
    const std::optional<fs::path> orphan = set_orphaned_log_aside(file);
    std::optional<Reading> reading;
    try {
        reading.emplace(read_store(file));
    } catch (const Damaged&) {
        // Falls through to start afresh.
    }
    if (reading && reading->rows.lost.empty() && reading->rows.writable) {
        return for_writing(file, std::move(*reading), orphan ? std::optional(notice_for_orphan(*orphan)) : std::nullopt);
    }
    // The file is kept as it was found, never repaired in place; what of it did read goes on in a
    // fresh one. Closing first leaves its log as it was.
    Rows kept = reading ? std::move(reading->rows) : Rows{};
    const bool was_a_store = reading.has_value();
    reading.reset();
    const fs::path aside = set_aside(file);
    Reading fresh = read_store(file);
    if (!kept.values.empty()) {
        try {
            Committer(fresh.db).write(kept.values);
        } catch (const sqlite::Error& error) {
            throw unusable(file, error.what());
        }
    }
    fresh.rows.values = std::move(kept.values);
    std::string notice = !was_a_store       ? notice_for(aside)
                         : kept.lost.empty() ? notice_for_unwritable(aside)
                                             : notice_for_lost(kept.lost, aside);
    return for_writing(file, std::move(fresh), std::move(notice));
}

Committer::Committer(const sqlite::Database& db)
    : db_(db),
      begin_(db, "BEGIN IMMEDIATE"),
      upsert_(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES (?1, ?2, ?3)"),
      commit_(db, "COMMIT"),
      rollback_(db, "ROLLBACK") {}

void Committer::bind_entry(std::string_view key, const StoreValue& value) {
    upsert_.bind(1, key);
    if (const int* number = std::get_if<int>(&value)) {
        upsert_.bind(2, "int");
        upsert_.bind(3, static_cast<long long>(*number));
        return;
    }
    const float real = std::get<float>(value);
    upsert_.bind(2, "float");
    if (std::isnan(real)) {
        upsert_.bind_null(3);
    } else {
        upsert_.bind(3, static_cast<double>(real));
    }
}

void Committer::write(const Values& values) {
    begin_.run();
    try {
        for (const auto& [key, value] : values) {
            bind_entry(key, value);
            upsert_.run();
        }
        commit_.run();
    } catch (const sqlite::Error&) {
        if (db_.in_transaction()) rollback_.run();
        throw;
    }
}

}  // namespace bw::store_file
