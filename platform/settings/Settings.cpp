#include "platform/settings/Settings.h"

#include "platform/settings/JsonOverflow.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
    return list;
}

std::string type_of(const nlohmann::ordered_json& value) {
    return value.is_string() ? "text \"" + value.get<std::string>() + "\"" : std::string(value.type_name());
}

// The library prefixes its messages with an internal code that means nothing to a player.
std::string plain_parse_message(const std::string& what) {
    const std::size_t end_of_code = what.find("] ");
    return end_of_code == std::string::npos ? what : what.substr(end_of_code + 2);
}

// The library stops at a number too large for a double and tells only its offset: name the key instead.
std::string overflow_problem(const std::string& text, const nlohmann::json::out_of_range& error) {
    const std::optional<JsonOverflow> overflow = find_json_overflow(text);
    if (!overflow) return plain_parse_message(error.what());
    const std::string problem = "the number " + overflow->number + " is too large to read";
    return overflow->path.empty() ? problem : "\"" + overflow->path + "\": " + problem;
}

// Why `value` cannot be the setting `key`, or an empty text when it can.
std::string value_problem(std::string_view key, const nlohmann::ordered_json& value) {
    if (!value.is_string()) return "expected text, found " + type_of(value);
    if (key != "graphics_quality") return {};
    if (std::ranges::find(quality_names, value.get<std::string>()) != quality_names.end()) return {};
    return "expected \"low\", \"medium\" or \"high\", found " + type_of(value);
}

// The file's top-level object, or nothing (with the problem noted) when the whole file is unusable.
// Ordered, so that problems are listed in the order of the file.
std::optional<nlohmann::ordered_json> parse_object(const std::filesystem::path& file,
                                                   std::vector<std::string>& problems) {
    const std::string keeps_all = "; every setting keeps its default";
    // Checked before opening: opening a pipe or a device could block the start.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        problems.push_back(file.string() + ": is not a regular file" + keeps_all);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read" + keeps_all);
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
        if (document.is_object()) return document;
        problems.push_back(file.string() + ": expected a JSON object of settings, found " + type_of(document) +
                           keeps_all);
    } catch (const nlohmann::json::parse_error& e) {
        problems.push_back(file.string() + ": not valid JSON (" + plain_parse_message(e.what()) + ")" + keeps_all);
    } catch (const nlohmann::json::out_of_range& e) {
        problems.push_back(file.string() + ": " + overflow_problem(text, e) + keeps_all);
    }
    return std::nullopt;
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
    const std::optional<nlohmann::ordered_json> document = parse_object(file, problems);
    if (!document) return;
    const std::string name = file.string();
    for (const auto& [key, value] : document->items()) {
        Entry* entry = find(key);
        if (entry == nullptr) {
            problems.push_back(name + ": unknown key \"" + key + "\" (known keys: " + known_keys() + "); ignored");
        } else if (const std::string problem = value_problem(key, value); !problem.empty()) {
            problems.push_back(name + ": \"" + key + "\": " + problem + "; the default \"" + entry->value +
                               "\" is used");
        } else {
            entry->value = value.get<std::string>();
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

Settings::Entry* Settings::find(std::string_view key) { return const_cast<Entry*>(std::as_const(*this).find(key)); }

const Settings::Entry* Settings::find(std::string_view key) const {
    const auto it = std::ranges::find(entries_, key, &Entry::key);
    return it == entries_.end() ? nullptr : &*it;
}

}  // namespace bw
