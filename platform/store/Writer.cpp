/*
 * Commits batches of values to the database on a separate thread. hand_off queues under the mutex
 * and wakes run, which takes the whole queue at once and writes it batch by batch with the mutex
 * released. The handed_ and tried_ counters let wait tell when its batches were attempted.
 */
#include "platform/store/Writer.h"

#include <utility>

namespace bw {

Store::Writer::Writer(sqlite::Database db)
    : db_(std::move(db)), committer_(db_), thread_([this] { run(); }) {}

Store::Writer::~Writer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Store::Writer::hand_off(Batch batch) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
        ++handed_;
    }
    wake_.notify_one();
}

std::optional<std::string> Store::Writer::wait() {
    std::unique_lock lock(mutex_);
    // Fixed on entry, so batches queued later do not raise the count to wait for: with 5 handed
    // off, it returns once tried_ reaches 5.
    const std::uint64_t target = handed_;
    settled_.wait(lock, [&] { return tried_ >= target; });
    return error_;
}

std::optional<std::string> Store::Writer::last_error() {
    const std::lock_guard lock(mutex_);
    return error_;
}

void Store::Writer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end the loop; a queue still filled is written first.
        if (queue_.empty()) return;
        std::vector<Batch> batches = std::exchange(queue_, {});
        // The disk is written without the lock, so the frame can queue the next batch meanwhile.
        lock.unlock();
        for (Batch& batch : batches) write(std::move(batch));
        lock.lock();
        tried_ += batches.size();
        settled_.notify_all();
    }
}

void Store::Writer::write(Batch batch) {
    if (unwritten_.empty()) {
        unwritten_ = std::move(batch);
    } else {
        // The newer batch wins for a key that a failed transaction left behind.
        for (auto& [key, value] : batch) unwritten_.insert_or_assign(key, value);
    }
    std::optional<std::string> error;
    try {
        committer_.write(unwritten_);
        unwritten_.clear();
    } catch (const sqlite::Error& failure) {
        error = failure.what();
    }
    const std::lock_guard lock(mutex_);
    holds_unwritten_.store(error.has_value(), std::memory_order_release);
    if (!error) commits_.fetch_add(1, std::memory_order_acq_rel);
    error_ = std::move(error);
}

}  // namespace bw
