#include "platform/store/Store.h"

#include "platform/store/StoreFile.h"
#include "platform/store/Writer.h"

#include <bit>
#include <utility>

namespace bw {

namespace {

constexpr double kCommitInterval = 1.0;

// Bits, not ==: -0.0 equals 0.0 and NaN never equals itself, yet the file must hold what memory holds.
bool same_value(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const int* number = std::get_if<int>(&a)) return *number == std::get<int>(b);
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) == std::bit_cast<std::uint32_t>(std::get<float>(b));
}

}  // namespace

Store::Store() = default;

// The writer, destroyed after this body, writes what was handed off before its thread ends.
Store::~Store() { hand_off(); }

std::unique_ptr<Store> Store::in_memory() { return std::unique_ptr<Store>(new Store()); }

std::unique_ptr<Store> Store::open(const std::filesystem::path& file) {
    store_file::Opened opened = store_file::open(file);
    auto store = in_memory();
    store->file_ = file;
    store->values_ = std::move(opened.values);
    store->notice_ = std::move(opened.notice);
    store->notice_count_ = store->notice_ ? 1 : 0;
    store->unread_open_notice_ = store->notice_;
    store->writer_ = std::make_unique<Writer>(std::move(opened.db));
    return store;
}

int Store::get_int(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0;
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : 0;
}

float Store::get_float(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0.0f;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : 0.0f;
}

void Store::set_int(std::string_view key, int value) { write(key, value); }
void Store::set_float(std::string_view key, float value) { write(key, value); }
bool Store::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::write(std::string_view key, StoreValue value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        mark_dirty(*values_.emplace(std::string(key), value).first);
    } else if (!same_value(found->second, value)) {
        found->second = value;
        mark_dirty(*found);
    }
    if (observer_) observer_(key, value);
}

void Store::mark_dirty(const Entry& entry) {
    if (writer_) dirty_.insert(&entry);
}

bool Store::hand_off() {
    if (!writer_ || (dirty_.empty() && !writer_->holds_unwritten())) return false;
    Writer::Batch batch;
    for (const Entry* entry : dirty_) batch.insert(*entry);
    dirty_.clear();
    ++batches_handed_;
    if (hand_off_observer_) hand_off_observer_(batches_handed_);
    writer_->hand_off(std::move(batch));
    return true;
}

void Store::tick(double real_seconds) {
    follow_writer();
    const double since = real_seconds - last_commit_;
    // A clock that went back (a new time base) must not hold commits off until it catches up.
    if (since >= 0.0 && since < kCommitInterval) return;
    if (hand_off()) last_commit_ = real_seconds;
}

void Store::commit() {
    follow_writer();
    hand_off();
}

void Store::flush() {
    if (!writer_) return;
    hand_off();
    const std::optional<std::string> error = writer_->wait();
    write_error_ = error ? std::optional(cannot_write(*error)) : std::nullopt;
}

// Every frame comes here: while the outcome stays the same it costs one atomic load, and the
// writer's lock is taken only when it changed, never while the writer is at the disk.
void Store::follow_writer() {
    if (!writer_) return;
    const bool failing = writer_->holds_unwritten();
    if (failing == told_failing_) return;
    if (failing) {
        const std::optional<std::string> cause = writer_->last_error();
        // A later try was written in between: there is nothing to tell.
        if (!cause) return;
        write_error_ = cannot_write(*cause);
        tell(*write_error_ + ". Your progress is kept while the game runs and saved as soon as the disk takes it.");
    } else {
        write_error_.reset();
        tell("Saved progress is written to " + file_.string() + " again.");
    }
    told_failing_ = failing;
}

void Store::tell(std::string text) {
    notice_ = std::move(text);
    ++notice_count_;
    if (notice_observer_) notice_observer_(*notice_);
}

std::string Store::cannot_write(const std::string& cause) const {
    return "Saved progress cannot be written at " + file_.string() + ": " + cause;
}

std::uint64_t Store::commits() const { return writer_ ? writer_->commits() : 0; }

}  // namespace bw
