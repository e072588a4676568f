#include "platform/settings/Settings.h"

#include "platform/settings/AdNetworkSettings.h"

#include "platform/settings/BoundedRead.h"
#include "platform/settings/JsonOverflow.h"
#include "platform/settings/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

namespace bw {

namespace {

struct Default {
    std::string_view key;
    std::string_view value;
};

constexpr std::array<Default, 8> defaults{{
    {"store_url", "https://busway.example/store"},
    {"more_games_url", "https://busway.example/games"},
    {"privacy_url", "https://busway.example/privacy"},
    {"interstitial_id_1", "busway-interstitial-1"},
    {"interstitial_id_2", "busway-interstitial-2"},
    {"interstitial_id_3", "busway-interstitial-3"},
    {"rewarded_id", "busway-rewarded-1"},
    {"graphics_quality", "medium"},
}};

// In the order of GraphicsQuality.
constexpr std::array<std::string_view, 3> quality_names{"low", "medium", "high"};

std::string known_keys() {
    std::string list;
    for (const Default& d : defaults) list += (list.empty() ? "" : ", ") + std::string(d.key);
    return list + ", " + Settings::ad_section_key;
}

// One value of the file's top-level object, as far as a setting needs it.
struct FileValue {
    std::string key;
    std::optional<std::string> text;  ///< set when the value is text
    std::string kind;                 ///< what the value is, for a message: "number", "object", ...
};

std::string shown(const FileValue& value) {
    return value.text ? "text \"" + printable_text(*value.text) + "\"" : value.kind;
}

// Follows the parse event by event and keeps the top-level object's values in the order of the
// file, building no document: the time taken grows with the file's size alone, whatever its keys.
// Past `most_keys` keys it only counts them.
class TopLevelValues : public nlohmann::json::json_sax_t {
public:
    bool null() override { return scalar("null"); }
    bool boolean(bool) override { return scalar("boolean"); }
    bool number_integer(number_integer_t) override { return scalar("number"); }
    bool number_unsigned(number_unsigned_t) override { return scalar("number"); }
    bool number_float(number_float_t, const string_t&) override { return scalar("number"); }
    bool string(string_t& text) override {
        if (depth_ == 0) top_ = FileValue{{}, text, "string"};
        if (depth_ == 1 && top_is_object_) take(FileValue{std::move(key_), std::move(text), "string"});
        return true;
    }
    bool binary(binary_t&) override { return scalar("binary"); }
    bool start_object(std::size_t) override { return open("object"); }
    bool key(string_t& name) override {
        if (depth_ == 1) {
            ++keys_;
            key_ = std::move(name);
        }
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open("array"); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        error_id_ = error.id;
        error_ = error.what();
        return false;
    }

    /// The whole document when it is not an object: a number, text, a list...
    const std::optional<FileValue>& top() const { return top_; }
    bool top_is_object() const { return top_is_object_; }
    /// The top-level object's values in the order of the file, at most `most_keys` of them.
    std::vector<FileValue>& values() { return values_; }
    /// Every top-level key the file holds, also those past `most_keys`.
    std::size_t keys() const { return keys_; }
    /// The library's id and message for why the parse stopped, when it did.
    int error_id() const { return error_id_; }
    const std::string& error() const { return error_; }

private:
    bool scalar(const char* kind) {
        if (depth_ == 0) top_ = FileValue{{}, std::nullopt, kind};
        if (depth_ == 1 && top_is_object_) take(FileValue{std::move(key_), std::nullopt, kind});
        return true;
    }
    bool open(const char* kind) {
        if (depth_ == 0 && kind == std::string_view("object")) top_is_object_ = true;
        if (depth_ == 0 && !top_is_object_) top_ = FileValue{{}, std::nullopt, kind};
        if (depth_ == 1 && top_is_object_) take(FileValue{std::move(key_), std::nullopt, kind});
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    void take(FileValue value) {
        if (keys_ <= Settings::most_keys) values_.push_back(std::move(value));
    }

    std::size_t depth_ = 0;
    bool top_is_object_ = false;
    std::optional<FileValue> top_;
    std::string key_;
    std::size_t keys_ = 0;
    std::vector<FileValue> values_;
    int error_id_ = 0;
    std::string error_;
};

// The library's id for "number overflow parsing".
constexpr int number_overflow = 406;

// The library stops at a number too large for a double and tells only its offset: name the key instead.
std::string overflow_problem(const std::string& text, const std::string& what) {
    const std::optional<JsonOverflow> overflow = find_json_overflow(text);
    if (!overflow) return json_parse_message(what);
    const std::string problem = "the number " + overflow->number + " is too large to read";
    return overflow->path.empty() ? problem : "\"" + overflow->path + "\": " + problem;
}

// Why `value` cannot be the setting `key`, or an empty text when it can.
std::string value_problem(std::string_view key, const FileValue& value) {
    if (!value.text) return "expected text, found " + shown(value);
    if (key != "graphics_quality") return {};
    if (std::ranges::find(quality_names, *value.text) != quality_names.end()) return {};
    return "expected \"low\", \"medium\" or \"high\", found " + shown(value);
}

// The file's text and the values of its top-level object in the order of the file.
struct ParsedFile {
    std::string text;
    std::vector<FileValue> values;
};

// The file's contents, or nothing (with the problem noted) when the whole file is unusable.
std::optional<ParsedFile> parse_object(const std::filesystem::path& file,
                                                   std::vector<std::string>& problems) {
    const std::string keeps_all = "; every setting keeps its default";
    const auto refuse = [&](const std::string& problem) {
        problems.push_back(file.string() + ": " + problem + keeps_all);
        return std::nullopt;
    };
    // Checked before opening: opening a pipe or a device could block the start.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return refuse("is not a regular file");
    const std::optional<std::string> text = read_at_most(file, Settings::largest_file);
    if (!text) return refuse("cannot be read (" + why_unreadable(file) + ")");
    if (text->size() > Settings::largest_file) {
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        return refuse("expected a file of at most " + std::to_string(Settings::largest_file) + " bytes, found " +
                      (error ? "more" : std::to_string(size) + " bytes"));
    }
    TopLevelValues reader;
    if (!nlohmann::json::sax_parse(*text, &reader)) {
        if (reader.error_id() == number_overflow) return refuse(overflow_problem(*text, reader.error()));
        return refuse("not valid JSON (" + json_parse_message(reader.error()) + ")");
    }
    if (!reader.top_is_object()) return refuse("expected a JSON object of settings, found " + shown(*reader.top()));
    if (reader.keys() > Settings::most_keys) {
        return refuse("expected at most " + std::to_string(Settings::most_keys) + " keys, found " +
                      std::to_string(reader.keys()));
    }
    return ParsedFile{std::move(*text), std::move(reader.values())};
}

// The one section that is an object: the whole document is built only when the file has it, and it
// was parsed once already, so this parse cannot fail.
AdNetworkSettings ad_section(const ParsedFile& file, const std::string& name, std::vector<std::string>& problems) {
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(file.text);
    return read_ad_network_settings(document.at(Settings::ad_section_key), name, problems);
}

}  // namespace

Settings::Settings() {
    for (const Default& d : defaults) entries_.push_back({std::string(d.key), std::string(d.value)});
}

Settings Settings::load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    Settings settings;
    std::error_code error;
    if (std::filesystem::exists(file, error)) settings.read(file, problems);
    return settings;
}

void Settings::read(const std::filesystem::path& file, std::vector<std::string>& problems) {
    const std::optional<ParsedFile> parsed = parse_object(file, problems);
    if (!parsed) return;
    const std::string name = file.string();
    for (const FileValue& value : parsed->values) {
        if (value.key == ad_section_key) {
            ad_network_ = ad_section(*parsed, name, problems);
            continue;
        }
        Entry* entry = find(value.key);
        const std::string key = "\"" + printable_text(value.key) + "\"";
        if (entry == nullptr) {
            problems.push_back(name + ": unknown key " + key + " (known keys: " + known_keys() + "); ignored");
        } else if (const std::string problem = value_problem(value.key, value); !problem.empty()) {
            problems.push_back(name + ": " + key + ": " + problem + "; the default \"" + entry->value + "\" is used");
        } else {
            entry->value = *value.text;
        }
    }
}

std::filesystem::path Settings::default_file() {
    const std::filesystem::path tail = std::filesystem::path("busway") / "settings.json";
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    if (config_home != nullptr && std::filesystem::path(config_home).is_absolute()) return config_home / tail;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config" / tail;
}

const std::string& Settings::text(std::string_view key) const {
    if (const Entry* entry = find(key)) return entry->value;
    throw std::logic_error("unknown setting " + std::string(key));
}

GraphicsQuality Settings::graphics_quality() const {
    const std::string& name = text("graphics_quality");
    const auto index = std::ranges::find(quality_names, name) - quality_names.begin();
    return static_cast<GraphicsQuality>(index);
}

std::string_view Settings::quality_name(GraphicsQuality quality) {
    return quality_names[static_cast<std::size_t>(quality)];
}

Settings::Entry* Settings::find(std::string_view key) { return const_cast<Entry*>(std::as_const(*this).find(key)); }

const Settings::Entry* Settings::find(std::string_view key) const {
    const auto it = std::ranges::find(entries_, key, &Entry::key);
    return it == entries_.end() ? nullptr : &*it;
}

}  // namespace bw
