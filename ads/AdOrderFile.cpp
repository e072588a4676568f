/*
 * Reads the ad order file into a configuration that starts out as the built-in defaults. The text
 * is size-checked and parsed first; then each known top-level key goes to its own reader, which
 * overwrites just its part of the configuration. The readers share one problems list and a message
 * prefix holding the file's path, and they report bad values there instead of throwing. A fault
 * under one key therefore leaves the other key's result standing.
 */
#include "ads/AdOrderFile.h"

#include "platform/settings/BoundedRead.h"
#include "platform/settings/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

namespace busway {

namespace {

using Json = nlohmann::ordered_json;

// Sequences 0 to 2 and places 0 to 9 make 30 distinct slots, so a list near the 100-row limit must
// hold repeats, and a lookup finds only the first of them.
constexpr int most_sequence = 2;
constexpr int most_place = 9;
constexpr std::size_t longest_network = 32;

// A network name is a short word of lower-case letters, digits and '_': it ends up in log lines.
bool network_name(const Json& value) {
    if (!value.is_string()) return false;
    const std::string& name = value.get_ref<const std::string&>();
    return !name.empty() && name.size() <= longest_network && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Reads as long long so the range is checked before narrowing: 4294967296 is refused rather than
// wrapping to 0 as an int. A number written 2.0 is refused too, since the parser holds it as
// floating point.
std::optional<int> whole_in(const Json& value, int lo, int hi) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<long long>();
    if (n < lo || n > hi) return std::nullopt;
    return static_cast<int>(n);
}

void read_moments(const Json& moments, AdOrderConfig& config, const std::string& where,
                  std::vector<std::string>& problems) {
    if (!moments.is_object()) {
        problems.push_back(where + "\"moments\": expected an object of true/false switches; every moment stays on");
        return;
    }
    // Each known name is paired with the address of its switch, so a match writes straight into
    // the configuration, and a switch the file omits keeps its value.
    const std::array<std::pair<const char*, bool*>, 4> switches{{{"level_selection", &config.level_selection},
                                                                 {"exit", &config.exit},
                                                                 {"fail_success", &config.fail_success},
                                                                 {"pause", &config.pause}}};
    for (const auto& [key, value] : moments.items()) {
        const auto it = std::ranges::find_if(switches, [&](const auto& s) { return key == s.first; });
        if (it == switches.end()) {
            problems.push_back(where + "\"moments\": unknown moment \"" + bw::printable_text(key) +
                               "\" (known: level_selection, exit, fail_success, pause); ignored");
        } else if (!value.is_boolean()) {
            problems.push_back(where + "\"moments\".\"" + key + "\": expected true or false; it stays on");
        } else {
            *it->second = value.get<bool>();
        }
    }
}

void read_order(const Json& order, AdOrderConfig& config, const std::string& where, std::vector<std::string>& problems) {
    if (!order.is_array() || order.size() > AdOrderConfig::most_rows) {
        problems.push_back(where + "\"order\": expected a list of at most " + std::to_string(AdOrderConfig::most_rows) +
                           " rows; the built-in order is used");
        return;
    }
    // Rows gather in a local list that replaces the built-in order at the end. An empty list, or
    // one whose rows are all skipped, leaves no rows, and each sequence then ends at once.
    std::vector<AdOrderData> rows;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Json& row = order[i];
        // The key test comes before the index because indexing a const JSON object by a missing
        // key is undefined.
        const std::optional<int> sequence = row.is_object() && row.contains("sequence")
                                                ? whole_in(row["sequence"], 0, most_sequence) : std::nullopt;
        const std::optional<int> place = row.is_object() && row.contains("place")
                                             ? whole_in(row["place"], 0, most_place) : std::nullopt;
        const bool named = row.is_object() && row.contains("network") && network_name(row["network"]);
        // With the three keys present, a size of 3 rules out extra ones: a row that also has a
        // fourth key is skipped whole.
        if (!sequence || !place || !named || row.size() != 3) {
            problems.push_back(where + "\"order\"[" + std::to_string(i) +
                               "]: expected {\"sequence\": 0 to 2, \"network\": a short lower-case name, \"place\": 0 to 9}; "
                               "the row is skipped");
            continue;
        }
        rows.emplace_back(*sequence, row["network"].get<std::string>(), *place);
    }
    config.rows = std::move(rows);
}

}  // namespace

AdOrderConfig AdOrderConfig::read(const std::filesystem::path& file, std::vector<std::string>& problems) {
    AdOrderConfig config;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return config;
    const std::string where = file.string() + ": ";
    const std::string keeps = "; the built-in ad order is used";
    if (!std::filesystem::is_regular_file(file, error)) {
        problems.push_back(where + "is not a regular file" + keeps);
        return config;
    }
    const std::optional<std::string> text = bw::read_at_most(file, largest_file);
    if (!text || text->size() > largest_file) {
        problems.push_back(where + (text ? "expected at most " + std::to_string(largest_file) + " bytes" : "cannot be read") + keeps);
        return config;
    }
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // catches.
    const Json document = Json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problems.push_back(where + "expected a JSON object with \"moments\" and \"order\"" + keeps);
        return config;
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "moments") read_moments(value, config, where, problems);
        else if (key == "order") read_order(value, config, where, problems);
        else problems.push_back(where + "unknown key \"" + bw::printable_text(key) + "\" (known: moments, order); ignored");
    }
    return config;
}

}  // namespace busway
