#include "fuzz/targets/Finding.h"
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/ScratchFolder.h"
#include "platform/store/Store.h"

#include <memory>
#include <string>

namespace bw::fuzz {

namespace fs = std::filesystem;

namespace {

// A file set aside must hold the bytes it was found with: nothing the player had is ever overwritten.
void require_kept_as_found(const fs::path& folder, const std::string& store_name, std::string_view file,
                           std::string_view log) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(store_name + ".")) continue;
        if (name.ends_with("-shm") || name.ends_with("-journal")) continue;
        const std::string kept = read_file(entry.path());
        require(kept == (name.ends_with("-wal") ? log : file), name + " was set aside changed");
    }
}

}  // namespace

void store_open(std::string_view input) {
    const ScratchFolder& folder = ScratchFolder::get();
    folder.clear();
    const std::size_t marker = input.find(store_log_marker);
    const std::string_view file_bytes = input.substr(0, marker);
    const std::string_view log_bytes =
        marker == std::string_view::npos ? std::string_view() : input.substr(marker + store_log_marker.size());
    const std::string name = "progress.sqlite";
    const fs::path file = folder.write(name, file_bytes);
    if (marker != std::string_view::npos) folder.write(name + "-wal", log_bytes);

    // In a folder the game may write, whatever the file holds the store opens: a damaged file is
    // set aside, never a reason not to start.
    std::unique_ptr<Store> store = Store::open(file);
    require_kept_as_found(folder.path(), name, file_bytes, log_bytes);
    for (const auto& [key, value] : store->entries()) require(store->has(key), "a key that reads absent");
    store->set_int("fuzz.written", 7);
    store->flush();
    require(!store->write_error(), "the opened store cannot be written: " + store->write_error().value_or(""));
    const std::size_t kept = store->entries().size();
    store.reset();

    const std::unique_ptr<Store> again = Store::open(file);
    require(!again->notice(), "the store the game wrote is not read back: " + again->notice().value_or(""));
    require(again->get_int("fuzz.written") == 7 && again->entries().size() == kept,
            "the store read back is not the one written");
}

}  // namespace bw::fuzz
