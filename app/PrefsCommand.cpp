/*
 * Opens the progress store in the data folder and carries out one action on it: list, get or set.
 * Values are either int or float, and printing keeps the two apart so that a listed value can be
 * set again with its type. Failures to open or write go to `errors` with exit code 1.
 */
#include "app/PrefsCommand.h"

#include "platform/store/Store.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

namespace bw {

namespace {

// The shortest digits that read back as the same float, never with an exponent, and always with a
// '.', so that a printed value pasted into `set` stays a float.
std::string float_text(float value) {
    // Room enough in fixed notation: the largest float has 39 digits, and 1e-45 takes 47
    // characters.
    std::array<char, 64> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed).ptr;
    std::string text(digits.data(), end);
    // 3.0f comes out as "3" and becomes "3.0"; infinities and NaN stay as they are.
    if (std::isfinite(value) && text.find('.') == std::string::npos) text += ".0";
    return text;
}

void print_value(std::ostream& out, const StoreValue& value) {
    if (const int* whole = std::get_if<int>(&value)) out << *whole;
    else out << float_text(std::get<float>(value));
}

}  // namespace

int run_prefs_command(const PrefsOptions& options, std::ostream& out, std::ostream& errors) {
    std::unique_ptr<Store> store;
    try {
        store = Store::open(options.data_dir / "progress.sqlite");
    } catch (const std::exception& error) {
        errors << "busway prefs: " << error.what() << '\n';
        return 1;
    }
    // A notice is only reported; the action still runs.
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
        // Any action other than list and get ends here and must come with a value.
        const StoreValue& value = *options.value;
        if (const int* whole = std::get_if<int>(&value)) store->set_int(options.key, *whole);
        else store->set_float(options.key, std::get<float>(value));
        // The error is read after the flush, so a failed write is seen before the exit code is
        // chosen.
        store->flush();
        if (const auto& error = store->write_error()) {
            errors << "busway prefs: " << *error << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace bw
