/*
 * Turns a JSON object into ad network settings, starting from the defaults and replacing a field
 * only when its value passes a check. The helpers return nothing for a value of the wrong type or
 * range, and the reader turns that into a message saying what was expected and what was found. One
 * bad key therefore never affects the others, and nothing here reports a bad value by throwing.
 */
#include "platform/settings/AdNetworkSettings.h"

#include "platform/settings/JsonText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace bw {

namespace {

// Enough for every error a network reports, few enough to read in a message.
constexpr std::size_t most_failure_texts = 20;
// Counted in bytes, so text outside ASCII reaches the limit with fewer characters.
constexpr std::size_t longest_failure_text = 200;

struct RewardName {
    std::string_view name;
    AdRewardEvents events;
};
// The spellings accepted for "reward", matched whole and with case: "Completed" is refused. A new
// entry also needs its name in the refusal message below.
constexpr std::array<RewardName, 4> reward_names{{
    {"completed and validated", AdRewardEvents::completed_and_validated},
    {"completed", AdRewardEvents::completed},
    {"validated", AdRewardEvents::validated},
    {"none", AdRewardEvents::none},
}};

// Shows the value itself for text and numbers; for the rest, such as a list or null, the type name
// is enough and keeps the message short.
std::string what_is(const nlohmann::ordered_json& value) {
    if (value.is_string()) return "text \"" + printable_text(value.get<std::string>()) + "\"";
    if (value.is_number()) return "the number " + value.dump();
    return value.type_name();
}

// The number at `value` when it lies in [lo, hi], else nothing.
std::optional<double> number_in(const nlohmann::ordered_json& value, double lo, double hi) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Both ends are allowed. The negated form also refuses a NaN, which fails every comparison.
    if (!(number >= lo && number <= hi)) return std::nullopt;
    return number;
}

// Takes the list whole or not at all: one entry that is no text or is too long refuses it all. An
// empty list is refused because the setting must never be empty.
std::optional<std::vector<std::string>> failure_texts(const nlohmann::ordered_json& value) {
    if (!value.is_array() || value.empty() || value.size() > most_failure_texts) return std::nullopt;
    std::vector<std::string> texts;
    for (const nlohmann::ordered_json& text : value) {
        if (!text.is_string() || text.get<std::string>().size() > longest_failure_text) return std::nullopt;
        texts.push_back(text.get<std::string>());
    }
    return texts;
}

std::optional<AdRewardEvents> reward_events(const nlohmann::ordered_json& value) {
    if (!value.is_string()) return std::nullopt;
    for (const RewardName& r : reward_names) {
        if (value.get<std::string>() == r.name) return r.events;
    }
    return std::nullopt;
}

}  // namespace

AdNetworkSettings read_ad_network_settings(const nlohmann::ordered_json& section, const std::string& where,
                                           std::vector<std::string>& problems) {
    AdNetworkSettings settings;
    if (!section.is_object()) {
        problems.push_back(where + ": \"ads\": expected an object, found " + what_is(section) +
                           "; the ad network keeps its defaults");
        return settings;
    }
    for (const auto& [key, value] : section.items()) {
        // Only adds the message; the default survives because the field is left unassigned.
        const auto refuse = [&](const std::string& expected) {
            problems.push_back(where + ": \"ads\".\"" + printable_text(key) + "\": expected " + expected + ", found " +
                               what_is(value) + "; the default is used");
        };
        if (key == "fill_rate") {
            // For example, 1 is stored, while 1.2 adds a message and leaves 0.8 in place.
            if (const auto n = number_in(value, 0.0, 1.0)) settings.fill_rate = *n;
            else refuse("a number from 0 to 1");
        } else if (key == "load_delay") {
            if (const auto n = number_in(value, 0.0, 60.0)) settings.load_delay = *n;
            else refuse("seconds from 0 to 60");
        } else if (key == "interstitial_seconds") {
            if (const auto n = number_in(value, 1.0, 120.0)) settings.interstitial_seconds = *n;
            else refuse("seconds from 1 to 120");
        } else if (key == "rewarded_seconds") {
            if (const auto n = number_in(value, 1.0, 120.0)) settings.rewarded_seconds = *n;
            else refuse("seconds from 1 to 120");
        } else if (key == "failure_texts") {
            // Replaces the default texts rather than adding to them.
            if (auto texts = failure_texts(value)) settings.failure_texts = std::move(*texts);
            else refuse("a list of 1 to 20 texts of at most 200 bytes");
        } else if (key == "reward") {
            if (const auto events = reward_events(value)) settings.reward = *events;
            else refuse("\"completed and validated\", \"completed\", \"validated\" or \"none\"");
        } else {
            // Lists the keys by hand, so a key added to the branches above must be added here too.
            problems.push_back(where + ": \"ads\": unknown key \"" + printable_text(key) +
                               "\" (known keys: fill_rate, load_delay, failure_texts, reward, interstitial_seconds, "
                               "rewarded_seconds); ignored");
        }
    }
    return settings;
}

}  // namespace bw
