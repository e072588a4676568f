/*
 * Queues analytics events in memory and lets a background thread commit them to SQLite in batches.
 * Callers of record and flush touch just the queue and counters under one mutex, while the
 * database work happens in run with that mutex released. Progress is kept as running totals: flush
 * raises the urgent mark to the recorded total, and run raises the done total after each batch and
 * wakes the waiters. The destructor sets the stop flag, and the loop ends once the queue is empty.
 */
#include "platform/services/SqliteAnalyticsSink.h"

#include "platform/store/Sqlite.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

namespace bw {

namespace {
constexpr std::chrono::seconds commit_interval{1};
}  // namespace

/// The open file and its prepared statements; used by the writer thread only once it runs.
class SqliteAnalyticsSink::Writer {
public:
    // The initialisers run in member declaration order: opening creates the events table, which
    // must exist before the INSERT can be prepared.
    explicit Writer(const std::filesystem::path& file)
        : file_(file),
          db_(open(file)),
          begin_(db_, "BEGIN IMMEDIATE"),
          insert_(db_, "INSERT INTO events(name, value, wall_time) VALUES (?1, ?2, ?3)"),
          commit_(db_, "COMMIT"),
          rollback_(db_, "ROLLBACK") {}

    /// Writes the batch in one transaction; throws sqlite::Error, leaving the file as it was.
    void write(const std::vector<Event>& batch) {
        // Stays outside the try: if the transaction cannot begin, there is nothing to roll back.
        begin_.run();
        try {
            for (const Event& event : batch) insert(event);
            commit_.run();
        } catch (const sqlite::Error&) {
            // SQLite ends the transaction itself on some errors, such as a full disk; a ROLLBACK
            // then would fail and hide the original error.
            if (db_.in_transaction()) rollback_.run();
            throw;
        }
    }

    const std::filesystem::path& file() const { return file_; }

private:
    static sqlite::Database open(const std::filesystem::path& file) {
        sqlite::Database db = sqlite::Database::open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        db.set_busy_timeout(1000);
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA synchronous=NORMAL");
        db.exec(
            "CREATE TABLE IF NOT EXISTS events("
            "id INTEGER PRIMARY KEY, name TEXT NOT NULL, value TEXT NOT NULL, wall_time REAL NOT NULL)");
        return db;
    }

    void insert(const Event& event) {
        insert_.bind(1, event.name);
        insert_.bind(2, event.value);
        insert_.bind(3, event.wall_time);
        insert_.run();
    }

    std::filesystem::path file_;
    // Declared before the statements so that it is destroyed after them.
    sqlite::Database db_;
    sqlite::Statement begin_;
    sqlite::Statement insert_;
    sqlite::Statement commit_;
    sqlite::Statement rollback_;
};

std::filesystem::path SqliteAnalyticsSink::file_in(const std::filesystem::path& data_dir) {
    return data_dir / "analytics.sqlite";
}

SqliteAnalyticsSink::SqliteAnalyticsSink(const std::filesystem::path& file) {
    try {
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        writer_ = std::make_unique<Writer>(file);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": cannot open the analytics log: " + e.what());
    }
    // Started last, because run uses writer_ at once, and a throw above must not leave a joinable
    // thread behind.
    thread_ = std::thread([this] { run(); });
}

SqliteAnalyticsSink::~SqliteAnalyticsSink() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteAnalyticsSink::record(std::string_view name, std::string_view value) {
    // Taken here rather than at the commit, so a row holds the time of the event and not of its
    // batch.
    const double wall_time = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({std::string(name), std::string(value), wall_time});
        ++recorded_;
    }
    wake_.notify_one();
}

void SqliteAnalyticsSink::flush() {
    std::unique_lock lock(mutex_);
    // With 5 events recorded and 3 done, the mark becomes 5: the writer skips its pause and this
    // call returns once done_ reaches 5. With nothing pending it returns without waiting.
    urgent_ = recorded_;
    wake_.notify_one();
    written_.wait(lock, [this] { return done_ >= urgent_; });
}

std::optional<std::string> SqliteAnalyticsSink::problem() const {
    const std::lock_guard lock(mutex_);
    return problem_;
}

void SqliteAnalyticsSink::run() {
    std::unique_lock lock(mutex_);
    // The first batch may go at once; later ones wait out the interval.
    auto next_commit = std::chrono::steady_clock::now();
    while (wait_for_batch(lock, next_commit)) {
        // Emptying the queue under the lock lets record go on filling a new one during the slow
        // write.
        const std::vector<Event> batch = std::exchange(queue_, {});
        lock.unlock();
        std::optional<std::string> failure;
        try {
            writer_->write(batch);
        } catch (const sqlite::Error& e) {
            failure = writer_->file().string() + ": " + std::to_string(batch.size()) +
                      " analytics events were not written: " + e.what();
        }
        lock.lock();
        next_commit = std::chrono::steady_clock::now() + commit_interval;
        // Counts a failed batch too; otherwise flush would wait forever for events that were
        // dropped.
        done_ += batch.size();
        if (failure) problem_ = std::move(failure);
        written_.notify_all();
    }
}

bool SqliteAnalyticsSink::wait_for_batch(std::unique_lock<std::mutex>& lock,
                                         std::chrono::steady_clock::time_point next_commit) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Reached with an empty queue only when stopping. A stop with events queued returns true, so
    // they are written before the next call ends the loop.
    if (queue_.empty()) return false;
    // A plain record wakes this wait but does not satisfy it, so events gather until next_commit,
    // a flush or the stop.
    wake_.wait_until(lock, next_commit, [this] { return stopping_ || urgent_ > done_; });
    return true;
}

}  // namespace bw
