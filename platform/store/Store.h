#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>

namespace bw {

/// A stored value: the game writes integers and floats only.
using StoreValue = std::variant<int, float>;

/// The saved progress store: integer and float values by case-sensitive key, absent keys reading 0.
///
/// Reads and writes touch memory only. Changed keys are committed to an SQLite file (WAL) in one
/// transaction on a writer thread: at most once a second through `tick`, and at once through
/// `commit` (scene change, pause, focus loss, quit). A kill at any moment loses at most the last
/// second of writes and never corrupts the file.
///
/// A commit that cannot be written (a full disk, a file gone read-only) loses nothing: its values
/// stay queued and go with the next commit, so all of them land once the disk takes writes again.
/// The frame learns of it at its next commit point and tells the player through `notice()`.
class Store {
public:
    /// A store with no file behind it (tests, tools).
    static std::unique_ptr<Store> in_memory();
    /// Opens or creates the store file. A file that is not a valid store is renamed aside with a
    /// timestamp (never deleted or overwritten), a fresh store is started, and `notice()` says so.
    /// A valid store with rows this store could not have written (a foreign kind, a value out of its
    /// type's range) is set aside the same way, every row that reads goes on in the fresh store, and
    /// `notice()` names the keys lost. A write-ahead log left without its file is set aside too.
    /// Throws std::runtime_error with the path when the folder cannot be entered or written at all.
    static std::unique_ptr<Store> open(const std::filesystem::path& file);

    /// Hands every changed key to the writer thread and waits until it has written them.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The value, or 0 when the key is absent or holds a float.
    int get_int(std::string_view key) const;
    /// The value, or 0.0 when the key is absent or holds an integer.
    float get_float(std::string_view key) const;
    /// Sets the key to an integer, replacing a float held under it.
    void set_int(std::string_view key, int value);
    /// Sets the key to a float, replacing an integer held under it. NaN comes back as a quiet NaN.
    void set_float(std::string_view key, float value);
    /// True when the key holds a value of either kind.
    bool has(std::string_view key) const;
    /// Every value in key order (byte order of the keys).
    const std::map<std::string, StoreValue, std::less<>>& entries() const { return values_; }

    /// Called every frame with the real time in seconds; commits changed keys at most once a second
    /// (retrying a failed commit at that pace) and learns how the writer's latest try went.
    void tick(double real_seconds);
    /// Hands every changed key to the writer thread now, without waiting for the disk; learns how
    /// the writer's latest try went.
    void commit();
    /// Commits and waits until the writer thread has written everything (quit, tools, tests).
    /// Never throws: when the file cannot be written, `write_error()` says why. Tells no notice.
    void flush();
    /// Why the latest commit tried could not be written, naming the file and the cause; empty once
    /// one is written. Up to date after `flush`, and at the first `tick` or `commit` after the try.
    const std::optional<std::string>& write_error() const { return write_error_; }
    /// Transactions written to the file so far (0 for a store in memory).
    std::uint64_t commits() const;

    /// The latest sentence for the player: a damaged file set aside at open, commits that began to
    /// fail while playing, or commits that work again. Each change of the outcome is told once.
    const std::optional<std::string>& notice() const { return notice_; }
    /// The notice of `open` (a damaged file set aside, keys lost) until the player has read it on a
    /// screen that stays until dismissed; empty when the file opened cleanly or once it was read.
    const std::optional<std::string>& unread_open_notice() const { return unread_open_notice_; }
    /// The player dismissed the notice of `open`.
    void mark_open_notice_read() { unread_open_notice_.reset(); }
    /// Notices so far (the one of `open` included), so a screen can tell a new one from one it showed.
    int notice_count() const { return notice_count_; }
    /// Called on the main thread with each notice after `open`, from the `tick` or `commit` that
    /// learns of it.
    void set_notice_observer(std::function<void(const std::string&)> observer) {
        notice_observer_ = std::move(observer);
    }
    /// Called on the main thread with each batch's number (from 1) just before the writer gets it,
    /// so that a record of what it holds can be out before the file can hold it.
    void set_hand_off_observer(std::function<void(std::uint64_t)> observer) {
        hand_off_observer_ = std::move(observer);
    }
    /// Called after every write with the key and its new value (the trace's `pref` lines).
    void set_observer(std::function<void(std::string_view, const StoreValue&)> observer) {
        observer_ = std::move(observer);
    }
    /// The file behind the store; empty for a store in memory.
    const std::filesystem::path& file() const { return file_; }

private:
    class Writer;
    using Entry = std::map<std::string, StoreValue, std::less<>>::value_type;

    Store();
    void write(std::string_view key, StoreValue value);
    void mark_dirty(const Entry& entry);
    bool hand_off();
    void follow_writer();
    void tell(std::string text);
    std::string cannot_write(const std::string& cause) const;

    std::map<std::string, StoreValue, std::less<>> values_;
    // Entries of values_ changed since the last hand-off: a pointer is cheaper to mark than a key
    // to look up again, and map entries never move and are never erased.
    std::unordered_set<const Entry*> dirty_;
    std::unique_ptr<Writer> writer_;
    std::filesystem::path file_;
    std::optional<std::string> notice_;
    std::optional<std::string> unread_open_notice_;
    int notice_count_ = 0;
    std::function<void(const std::string&)> notice_observer_;
    std::optional<std::string> write_error_;
    // What the player was last told about commits: that they fail (true) or work.
    bool told_failing_ = false;
    std::function<void(std::string_view, const StoreValue&)> observer_;
    std::function<void(std::uint64_t)> hand_off_observer_;
    std::uint64_t batches_handed_ = 0;
    double last_commit_ = 0.0;
};

}  // namespace bw
