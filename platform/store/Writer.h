#pragma once

#include "platform/store/Sqlite.h"
#include "platform/store/Store.h"
#include "platform/store/StoreFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bw {

/// The thread that owns the store's connection and commits the batches the frame hands it.
class Store::Writer {
public:
    using Batch = store_file::Values;

    explicit Writer(sqlite::Database db);
    /// Writes everything already handed off, then ends the thread.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    /// Queues one transaction's worth of values; takes the lock only to queue, never waits for the disk.
    void hand_off(Batch batch);
    /// Waits until every batch handed off so far was tried; the error of the last try, if it failed.
    std::optional<std::string> wait();
    /// The error of the latest try, if it failed; takes the lock, so the frame asks only when
    /// `holds_unwritten` changed.
    std::optional<std::string> last_error();
    /// True while values of a failed transaction wait for the next hand-off to be tried again; a
    /// lock-free look the frame can afford every time.
    bool holds_unwritten() const { return holds_unwritten_.load(std::memory_order_acquire); }
    /// Transactions written so far.
    std::uint64_t commits() const { return commits_.load(std::memory_order_acquire); }

private:
    void run();
    void write(Batch batch);

    sqlite::Database db_;
    store_file::Committer committer_;
    // Touched by the writer thread only: kept across a failed transaction so nothing is dropped.
    Batch unwritten_;
    // Set under the lock together with error_, so whoever sees it set finds the error there.
    std::atomic<bool> holds_unwritten_ = false;
    std::atomic<std::uint64_t> commits_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::vector<Batch> queue_;
    std::uint64_t handed_ = 0;
    std::uint64_t tried_ = 0;
    std::optional<std::string> error_;
    bool stopping_ = false;
    // Last, so the thread starts only once everything it uses is built.
    std::thread thread_;
};

}  // namespace bw
