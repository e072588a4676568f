#include "platform/settings/JsonOverflow.h"

#include "platform/settings/JsonText.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace bw {

namespace {

// The library's id for "number overflow parsing".
constexpr int number_overflow = 406;

// A path nested thousands deep is told by its innermost steps.
constexpr std::size_t longest_path = 200;

std::string shortened(std::string path) {
    if (path.size() <= longest_path) return path;
    const std::size_t step = path.find_first_of(".[", path.size() - longest_path);
    return "..." + path.substr(step == std::string::npos ? path.size() - longest_path : step);
}

// Follows the parse event by event, keeping the key or list index of every open object and list,
// so that where the parse stops is known as a path.
class PathTracker : public nlohmann::json::json_sax_t {
public:
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& name) override {
        levels_.back().key = name;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::json::exception& error) override {
        if (error.id == number_overflow) overflow_ = JsonOverflow{shortened(path()), printable_text(token)};
        return false;
    }

    const std::optional<JsonOverflow>& overflow() const { return overflow_; }

private:
    struct Level {
        bool list = false;
        std::string key;        // of an object: the key whose value is being read
        std::size_t index = 0;  // of a list: the element being read
    };

    bool open(bool list) {
        levels_.push_back({list, {}, 0});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return value();
    }
    // A value has been read whole: a list moves on to its next element.
    bool value() {
        if (!levels_.empty() && levels_.back().list) ++levels_.back().index;
        return true;
    }

    std::string path() const {
        std::string path;
        for (const Level& level : levels_) {
            if (level.list) {
                path += "[" + std::to_string(level.index) + "]";
            } else {
                path += (path.empty() ? "" : ".") + printable_text(level.key);
            }
        }
        return path;
    }

    std::vector<Level> levels_;
    std::optional<JsonOverflow> overflow_;
};

}  // namespace

std::optional<JsonOverflow> find_json_overflow(std::string_view text) {
    PathTracker tracker;
    nlohmann::json::sax_parse(text, &tracker);
    return tracker.overflow();
}

}  // namespace bw
