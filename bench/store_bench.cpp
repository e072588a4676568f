#include "platform/store/Store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// About as many keys as a saved game holds: unlocked buses, best times, settings.
constexpr int kKeys = 64;

/// A store on a file of its own in a fresh temp folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busway-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        store_ = bw::Store::open(folder_ / "save.db");
        for (int key = 0; key < kKeys; ++key) keys_.push_back("progress.route" + std::to_string(key) + ".best");
        for (const std::string& key : keys_) store_->set_int(key, 1);
        store_->flush();
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    bw::Store& store() { return *store_; }
    const std::string& key(std::size_t index) const { return keys_[index % keys_.size()]; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<bw::Store> store_;
    std::vector<std::string> keys_;
};

void BM_StoreRead(benchmark::State& state) {
    BenchStore bench;
    std::size_t index = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store().get_int(bench.key(index++)));
}
BENCHMARK(BM_StoreRead);

// A frame's write: memory only, the key marked for the next commit, no disk.
void BM_StoreWrite(benchmark::State& state) {
    BenchStore bench;
    std::size_t index = 0;
    int value = 0;
    for (auto _ : state) bench.store().set_int(bench.key(index++), ++value);
}
BENCHMARK(BM_StoreWrite);

// A frame's look at the store with nothing to commit: how the writer's last try went is one atomic
// load, and the writer's lock is taken only when that outcome changes.
void BM_StoreTick(benchmark::State& state) {
    BenchStore bench;
    double now = 0.0;
    for (auto _ : state) bench.store().tick(now += 1.0 / 60.0);
}
BENCHMARK(BM_StoreTick);

}  // namespace
