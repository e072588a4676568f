/*
 * Splits the input at NUL bytes into an argument list and parses it; an invalid_argument with a
 * plain message is a proper refusal.
 */
#include "app/CommandLine.h"
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/Messages.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw::fuzz {

void command_line(std::string_view input) {
    std::vector<std::string> words{"busway"};
    // "a", NUL gives "a" and a last empty word; an empty input gives no words.
    for (std::size_t start = 0; !input.empty() && start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        words.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    // The pointers are taken only once words has stopped growing, which could move its strings.
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    try {
        parse_command_line(static_cast<int>(words.size()), argv.data());
    } catch (const std::invalid_argument& error) {
        require_plain_message(error.what(), "");
    }
}

}  // namespace bw::fuzz
