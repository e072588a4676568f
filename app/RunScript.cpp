/*
 * Turns the text of a run script into checked commands. `load_run_script` reads the file and hands
 * its text to `parse_run_script`, which splits each line into words and gives them to a LineParser
 * of its own. The parser picks the command by the first word, checks each argument's form and
 * range, and throws on the first problem, so a caller gets the whole list or none of it.
 */
#include "app/RunScript.h"

#include "platform/trace/QuoteInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bw {

namespace {

// Splits at any whitespace, so indentation, tabs and the carriage return of a CRLF line all
// disappear.
std::vector<std::string> split_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Accepts a word only if all of it is a number. `from_chars` stops at the first character it can't
// use, so "5s" is caught by `ptr != end`; it does read "inf" and "nan", which the finite check
// turns away.
std::optional<double> parse_number(const std::string& word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Parses the words of one line. There must be at least one word, since the first is taken as the
// command without a check.
class LineParser {
public:
    LineParser(const std::string& file, int line, std::vector<std::string> words)
        : file_(file), line_(line), words_(std::move(words)) {}

    // The number given to `make` is the most words the line may have, the command included: 2 for
    // `wait 5`, 1 for `quit`. Arguments are parsed before `make` runs, so a bad argument is
    // reported ahead of a surplus word.
    ScriptCommand parse() {
        const std::string& verb = words_[0];
        if (verb == "wait") return make(ScriptCommand::Wait{number_in(1, 0.0, 1e6, "seconds")}, 2);
        if (verb == "frames") return make(ScriptCommand::Frames{whole_in(1, 0, 100'000'000, "a frame count")}, 2);
        if (verb == "gametime") return make(ScriptCommand::GameTime{number_in(1, 0.0, 1e6, "seconds")}, 2);
        if (verb == "press") return make(press(), 2);
        if (verb == "drive") return drive();
        if (verb == "autopilot") return make(ScriptCommand::Autopilot{on_off()}, 2);
        if (verb == "screenshot") return make(ScriptCommand::Screenshot{argument(1, "a file name")}, 2);
        if (verb == "quit") return make(ScriptCommand::Quit{}, 1);
        if (verb == "pointer") return pointer();
        fail("unknown command " + quote_input(verb) +
             " (wait, frames, gametime, press, drive, autopilot, screenshot, quit, pointer)");
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw std::invalid_argument(file_ + ":" + std::to_string(line_) + ": " + problem);
    }

    template <class Action>
    ScriptCommand make(Action action, std::size_t max_words) const {
        if (words_.size() > max_words) fail("too many words after " + quote_input(words_[0]));
        return ScriptCommand{line_, std::move(action)};
    }

    const std::string& argument(std::size_t index, const std::string& what) const {
        if (index >= words_.size()) fail(quote_input(words_[0]) + " needs " + what);
        return words_[index];
    }

    // Both limits are allowed values. The range in the message has the stream's default format, so
    // 0 to 1e6 reads "0..1e+06".
    double number_in(std::size_t index, double lo, double hi, const std::string& what) const {
        const std::string& word = argument(index, what);
        std::optional<double> value = parse_number(word);
        if (!value || *value < lo || *value > hi) {
            std::ostringstream range;
            range << lo << ".." << hi;
            fail(quote_input(word) + " is not " + what + " in " + range.str());
        }
        return *value;
    }

    // Goes through a double, so "1e3" and "2.0" count as whole numbers and "2.5" does not. The
    // limits in use are small enough for a double to hold exactly and for a 32-bit long.
    long whole_in(std::size_t index, long lo, long hi, const std::string& what) const {
        const double value = number_in(index, static_cast<double>(lo), static_cast<double>(hi), what);
        if (value != std::floor(value)) fail(quote_input(words_[index]) + " is not a whole number");
        return static_cast<long>(value);
    }

    bool on_off() const {
        const std::string& word = argument(1, "on or off");
        if (word == "on") return true;
        if (word == "off") return false;
        fail(quote_input(word) + " is not on or off");
    }

    // Splits at the first dot and the first parenthesis. In `Menu.Play(3)` the dot is at 4 and the
    // parenthesis at 9, so the class is the first 4 characters, the handler the 9 - 4 - 1 = 4
    // after the dot, and the argument the 12 - 9 - 2 = 1 character inside the parentheses.
    ScriptCommand::Press press() const {
        const std::string& target = argument(1, "Class.Handler or Class.Handler(ARG)");
        const std::size_t dot = target.find('.');
        const std::size_t open = target.find('(');
        ScriptCommand::Press press;
        if (dot == std::string::npos || dot == 0 || dot + 1 >= target.size() || (open != std::string::npos && open < dot)) {
            fail(quote_input(target) + " is not Class.Handler or Class.Handler(ARG)");
        }
        press.class_name = target.substr(0, dot);
        press.handler = target.substr(dot + 1, open == std::string::npos ? std::string::npos : open - dot - 1);
        if (open != std::string::npos) {
            // The closing parenthesis must be the last character with something before it, so
            // `Menu.Play()` is refused; a press without an argument is written without
            // parentheses.
            if (target.back() != ')' || open + 2 > target.size() - 1) fail(quote_input(target) + " has a broken (ARG)");
            const std::string arg = target.substr(open + 1, target.size() - open - 2);
            int value = 0;
            auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
            // Also refuses a number too large for an int, and one with characters left over, such
            // as "3x".
            if (ec != std::errc() || ptr != arg.data() + arg.size()) fail(quote_input(arg) + " is not an integer argument");
            press.argument = value;
        }
        // Catches `Menu.(3)`, which passes the checks above because text does follow the dot.
        if (press.handler.empty()) fail(quote_input(target) + " names no handler");
        return press;
    }

    ScriptCommand drive() const {
        const float throttle = static_cast<float>(number_in(1, -1.0, 1.0, "a throttle"));
        const float steer = static_cast<float>(number_in(2, -1.0, 1.0, "a steering value"));
        // The brake may be left out and is then 0; throttle and steering are required.
        const float brake = words_.size() > 3 ? static_cast<float>(number_in(3, -1.0, 1.0, "a brake value")) : 0.0f;
        return make(ScriptCommand::Drive{throttle, steer, brake}, 4);
    }

    ScriptCommand pointer() const {
        using Kind = ScriptCommand::Pointer::Kind;
        const std::string& word = argument(1, "down X Y, move X Y or up");
        // `up` takes no point and leaves x and y at 0; the other two need both.
        if (word == "up") return make(ScriptCommand::Pointer{Kind::up}, 2);
        if (word != "down" && word != "move") fail(quote_input(word) + " is not down, move or up");
        // A point a little beyond the layout still means something to a drag that leaves the screen.
        const float x = static_cast<float>(number_in(2, -4096.0, 4096.0, "an x in layout pixels"));
        const float y = static_cast<float>(number_in(3, -4096.0, 4096.0, "a y in layout pixels"));
        return make(ScriptCommand::Pointer{word == "down" ? Kind::down : Kind::move, x, y}, 4);
    }

    // A reference, so the file name must outlive the parser; `parse_run_script` uses each parser
    // within a single statement.
    const std::string& file_;
    int line_;
    std::vector<std::string> words_;
};

}  // namespace

std::vector<ScriptCommand> parse_run_script(const std::string& text, const std::string& file_name) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and comments are skipped, so messages give the line's place
        // in the file.
        ++line_number;
        std::vector<std::string> words = split_words(line);
        // Only a first word can start a comment: `wait 5 # pause` fails with too many words.
        if (words.empty() || words[0].starts_with('#')) continue;
        commands.push_back(LineParser(file_name, line_number, std::move(words)).parse());
    }
    return commands;
}

std::vector<ScriptCommand> load_run_script(const std::filesystem::path& file) {
    // A folder opens as a file here, and would read as an empty script that passes.
    std::error_code ec;
    // With an error code this check doesn't throw for a missing path; it gives false, and the
    // failed open below reports the problem.
    if (std::filesystem::is_directory(file, ec)) throw std::invalid_argument(file.string() + ": is a folder, not a script");
    std::ifstream in(file);
    if (!in) throw std::invalid_argument(file.string() + ": cannot read the script");
    std::stringstream text;
    text << in.rdbuf();
    return parse_run_script(text.str(), file.string());
}

}  // namespace bw
