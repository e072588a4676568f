#include "platform/services/Services.h"

#include "platform/services/AnalyticsSink.h"
#include "platform/trace/QuoteInput.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bw {

namespace {

bool starts_with_no_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

// Control characters, spaces and bytes beyond ASCII never reach the opener: a real address has
// them percent-encoded, and a raw one could split into two arguments further down the line.
bool printable_ascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > ' ' && byte < 0x7f;
    });
}

std::string_view after_scheme(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (starts_with_no_case(url, scheme)) return url.substr(scheme.size());
    }
    return {};
}

bool has_host(std::string_view rest) {
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    authority = authority.substr(authority.rfind('@') + 1);
    // An IPv6 host is bracketed; an unclosed bracket leaves no host at all.
    const std::size_t colon = authority.starts_with('[') ? authority.find(']') + 1 : authority.rfind(':');
    const std::string_view host = authority.substr(0, colon);
    return !host.empty() && host != "[]";
}

// The browser may outlive the game: it gets none of the game's files (the store, the trace, the
// window's sockets), and reads and writes nothing of its own through the game's input and output,
// where a trace may be going. Its error output stays the console's.
int spawn_detached(pid_t& pid, const std::string& program, char* const argv[]) {
    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0) return error;
    error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (error == 0) error = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (error == 0) error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

bool openable(std::string_view url) {
    if (!printable_ascii(url)) return false;
    const std::string_view rest = after_scheme(url);
    return !rest.empty() && has_host(rest);
}

}  // namespace

Services::Services(Trace& trace, bool headless) : trace_(trace), headless_(headless) {}

Services::~Services() = default;

void Services::open_url(std::string_view url) {
    if (!openable(url)) {
        refuse(url);
        return;
    }
    trace_.emit("url", {{"url", url}});
    if (!headless_) spawn_opener(url);
}

void Services::refuse(std::string_view url) {
    report_error("refused to open " + quote_input(url) +
                 ": not an http:// or https:// address with a host, free of spaces and control characters");
}

void Services::report_error(const std::string& text) {
    trace_.emit("log", {{"text", "error: " + text}});
    std::cerr << "busway: " << text << '\n';
}

void Services::spawn_opener(std::string_view url) {
    std::string program = opener_;
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = spawn_detached(pid, program, argv);
    if (error != 0) {
        report_error("cannot start " + program + " to open a web page: " + std::strerror(error));
        return;
    }
    // The opener is collected when it ends, on a thread of its own, so the frame never waits and
    // no zombie is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

void Services::vibrate() { trace_.emit("vibrate"); }

void Services::request_quit() {
    if (!quit_requested_) trace_.emit("quit");
    quit_requested_ = true;
}

void Services::analytics(std::string_view name, std::string_view value) {
    trace_.emit("analytics", {{"name", name}, {"value", value}});
    if (sink_ && analytics_kept_) sink_->record(name, value);
}

void Services::set_analytics_sink(std::unique_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }

void Services::flush() {
    if (sink_) sink_->flush();
}

int Services::local_day() const {
    if (local_day_) return *local_day_;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (localtime_r(&now, &parts) == nullptr) return static_cast<int>(now / 86400);
    const std::chrono::year_month_day date{std::chrono::year(parts.tm_year + 1900),
                                           std::chrono::month(static_cast<unsigned>(parts.tm_mon + 1)),
                                           std::chrono::day(static_cast<unsigned>(parts.tm_mday))};
    return static_cast<int>(std::chrono::sys_days(date).time_since_epoch().count());
}

}  // namespace bw
