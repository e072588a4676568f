/*
 * Gives the store tests throwaway folders, whole-file reads and writes, and a direct SQLite
 * connection that looks at the file without going through the store. on_disk and
 * passes_integrity_check each open such a connection read-only, run one query and close it on
 * return, so a call sees the file as it is at that moment. Errors in opening, exec and preparing a
 * query are added as test failures rather than thrown, so the test runs on after one.
 */
#pragma once

#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace bw::test {

/// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
public:
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and path_ is
    // taken from it afterwards.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busway-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor. Declare
    // the folder before the stores that use it, so that they close their files first.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string read_bytes(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    // Earlier contents are dropped, and the temporary stream closes at the end of the statement,
    // so the bytes can be read back right after.
    std::ofstream(file, std::ios::binary) << bytes;
}

/// A connection of the test's own, apart from the store's.
class Sql {
public:
    explicit Sql(const std::filesystem::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        // SQLite normally sets db_ even when opening fails, which is why the message can be read
        // from it and the destructor closes it in either case.
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    }
    ~Sql() { sqlite3_close_v2(db_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    void exec(const std::string& sql) const {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) ADD_FAILURE() << message;
        sqlite3_free(message);
    }

    /// Each row's columns as text, NULL reading "NULL".
    std::vector<std::vector<std::string>> rows(const std::string& sql) const {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string>& row = result.emplace_back();
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // The text is fetched before its size: this call converts the column to UTF-8, and
                // the byte count then describes that form. Building the string with the size keeps
                // a nul inside a key.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
                row.emplace_back(text != nullptr ? std::string(text, size) : "NULL");
            }
        }
        sqlite3_finalize(statement);
        return result;
    }

    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

/// What the file holds right now as seen by another reader: key to "kind value".
inline std::map<std::string, std::string> on_disk(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    const Sql reader(file, SQLITE_OPEN_READONLY);
    // A row of coins, int, 2 becomes coins mapped to "int 2", so a changed kind shows up as well
    // as a changed value.
    for (const auto& row : reader.rows("SELECT key, kind, value FROM entries")) values[row[0]] = row[1] + " " + row[2];
    return values;
}

inline bool passes_integrity_check(const std::filesystem::path& file) {
    const Sql reader(file, SQLITE_OPEN_READONLY);
    const auto rows = reader.rows("PRAGMA integrity_check");
    // A sound database answers with the single row ok. A query that could not be prepared gives no
    // rows, which the size test turns into false before rows[0] is touched.
    return rows.size() == 1 && rows[0][0] == "ok";
}

/// Same kind and same bits; any NaN matches any NaN, as the file keeps no NaN payload.
inline bool same_value(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    // The kinds match by now, so std::get cannot throw; int 2 against float 2.0 has already been
    // refused.
    if (const int* number = std::get_if<int>(&a)) return *number == std::get<int>(b);
    const float x = std::get<float>(a);
    const float y = std::get<float>(b);
    // == would take 0.0f and -0.0f for equal, while their bits, 0x00000000 and 0x80000000, differ.
    return (std::isnan(x) && std::isnan(y)) || std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
}

}  // namespace bw::test
