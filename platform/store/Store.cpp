#include "platform/store/Store.h"

namespace bw {

class Store::Writer {};

Store::Store() = default;
Store::~Store() = default;

std::unique_ptr<Store> Store::in_memory() { return std::unique_ptr<Store>(new Store()); }

std::unique_ptr<Store> Store::open(const std::filesystem::path& file) {
    auto store = in_memory();
    store->file_ = file;
    return store;
}

int Store::get_int(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : 0;
}

float Store::get_float(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : 0.0f;
}

void Store::set_int(std::string_view key, int value) { write(key, value); }
void Store::set_float(std::string_view key, float value) { write(key, value); }
bool Store::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::write(std::string_view key, StoreValue value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_.insert_or_assign(std::string(key), value);
    if (observer_) observer_(key, value);
}

void Store::tick(double real_seconds) { last_commit_ = real_seconds; }
void Store::commit() { dirty_.clear(); }
void Store::flush() { commit(); }

}  // namespace bw
