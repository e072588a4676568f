#include "app/PrefsCommand.h"

#include "platform/store/Store.h"

#include <ostream>
#include <stdexcept>

namespace bw {

namespace {
void print_value(std::ostream& out, const StoreValue& value) {
    std::visit([&out](auto v) { out << v; }, value);
}
}  // namespace

int run_prefs_command(const PrefsOptions& options, std::ostream& out, std::ostream& errors) {
    std::unique_ptr<Store> store;
    try {
        std::filesystem::create_directories(options.data_dir);
        store = Store::open(options.data_dir / "progress.sqlite");
    } catch (const std::exception& error) {
        errors << "busway prefs: " << error.what() << '\n';
        return 1;
    }
    if (const auto& notice = store->notice()) errors << "busway prefs: " << *notice << '\n';

    if (options.action == "list") {
        for (const auto& [key, value] : store->entries()) {
            out << key << ' ';
            print_value(out, value);
            out << '\n';
        }
    } else if (options.action == "get") {
        auto it = store->entries().find(options.key);
        if (it == store->entries().end()) out << 0 << '\n';
        else {
            print_value(out, it->second);
            out << '\n';
        }
    } else {
        const StoreValue& value = *options.value;
        if (const int* whole = std::get_if<int>(&value)) store->set_int(options.key, *whole);
        else store->set_float(options.key, std::get<float>(value));
        store->flush();
        if (const auto& error = store->write_error()) {
            errors << "busway prefs: " << *error << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace bw
