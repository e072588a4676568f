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
    const std::uint64_t target = handed_;
    settled_.wait(lock, [&] { return tried_ >= target; });
    return error_;
}

void Store::Writer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::vector<Batch> batches = std::exchange(queue_, {});
        // The disk is written without the lock, so the frame can queue the next batch meanwhile.
        lock.unlock();
        std::optional<std::string> error;
        for (Batch& batch : batches) error = write(std::move(batch));
        lock.lock();
        tried_ += batches.size();
        error_ = std::move(error);
        settled_.notify_all();
    }
}

std::optional<std::string> Store::Writer::write(Batch batch) {
    if (unwritten_.empty()) {
        unwritten_ = std::move(batch);
    } else {
        for (auto& [key, value] : batch) unwritten_.insert_or_assign(key, value);
    }
    try {
        committer_.write(unwritten_);
    } catch (const sqlite::Error& failure) {
        holds_unwritten_.store(true, std::memory_order_release);
        return failure.what();
    }
    unwritten_.clear();
    holds_unwritten_.store(false, std::memory_order_release);
    commits_.fetch_add(1, std::memory_order_acq_rel);
    return std::nullopt;
}

}  // namespace bw
