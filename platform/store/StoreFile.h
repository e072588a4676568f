#pragma once

#include "platform/store/Sqlite.h"
#include "platform/store/Store.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bw::store_file {

/// The values of a batch or of the whole file, in key order.
using Values = std::map<std::string, StoreValue, std::less<>>;

/// A store file ready for writing, with what it held.
struct Opened {
    sqlite::Database db;
    Values values;
    /// Set when a damaged file had to be set aside first.
    std::optional<std::string> notice;
};

/// Opens or creates the store file, setting a damaged one aside (see Store::open).
Opened open(const std::filesystem::path& file);

/// Writes `values` in one transaction through prepared statements made for `db`.
class Committer {
public:
    explicit Committer(const sqlite::Database& db);
    /// Throws sqlite::Error, leaving the file as it was, when the transaction cannot be written.
    void write(const Values& values);

private:
    void bind_entry(std::string_view key, const StoreValue& value);

    const sqlite::Database& db_;
    sqlite::Statement begin_;
    sqlite::Statement upsert_;
    sqlite::Statement commit_;
    sqlite::Statement rollback_;
};

}  // namespace bw::store_file
