#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

class Trace;
class AnalyticsSink;

/// The platform the scripts believe they run on.
enum class RunningPlatform { desktop, android };

/// The device services the scripts use: web pages, vibration, quitting, the running platform and the
/// analytics sink. Headless runs only trace what a window would do.
class Services {
public:
    Services(Trace& trace, bool headless);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Opens an http or https address in the user's browser (handed to the opener as one argument,
    /// no shell, without waiting for it); anything else is refused with a log line. Headless runs
    /// only trace it.
    ///
    /// An address opens when its scheme is http:// or https:// (any case), a host follows, and every
    /// character is printable ASCII with no space. It is traced as `url` in every mode.
    void open_url(std::string_view url);
    /// The platform's short vibration; traced as `vibrate` (a desktop has no motor).
    void vibrate();
    /// Asks the runner to end the run after this frame; traced as `quit` the first time only.
    void request_quit();
    /// True once `request_quit` was called.
    bool quit_requested() const { return quit_requested_; }
    /// The platform the game runs as (`--platform`); scripts branch on it, the desktop build emulates it.
    RunningPlatform platform() const { return platform_; }
    void set_platform(RunningPlatform platform) { platform_ = platform; }
    /// Records an analytics event (name, value text) in the sink and the trace.
    void analytics(std::string_view name, std::string_view value);
    /// Whether the player lets analytics be kept: when not, events reach the trace only, never the sink.
    void set_analytics_kept(bool kept) { analytics_kept_ = kept; }
    bool analytics_kept() const { return analytics_kept_; }
    /// Where analytics go besides the trace; none until the runner sets one.
    void set_analytics_sink(std::unique_ptr<AnalyticsSink> sink);
    /// Waits until the sink has kept every analytics event so far (at quit).
    void flush();
    /// Headless runs only trace what a window would do; a window also opens web pages and prints
    /// the engine log on the console.
    void set_headless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }
    /// The player's local calendar date, in days since 1970-01-01: the system clock's, unless a test
    /// (or a tool) fixed it.
    int local_day() const;
    void set_local_day(std::optional<int> day) { local_day_ = day; }
    /// The folder of the player's data (the saved progress, the ad order), once the runner has one.
    const std::optional<std::filesystem::path>& data_folder() const { return data_folder_; }
    void set_data_folder(std::filesystem::path folder) { data_folder_ = std::move(folder); }
    /// The program that opens web pages in a window ("xdg-open", found on PATH); tests point it at
    /// a stand-in.
    void set_opener(std::string program) { opener_ = std::move(program); }

private:
    void refuse(std::string_view url);
    /// The trace's `log` line and standard error, as the engine reports faults.
    void report_error(const std::string& text);
    void spawn_opener(std::string_view url);

    Trace& trace_;
    bool headless_;
    bool quit_requested_ = false;
    RunningPlatform platform_ = RunningPlatform::desktop;
    std::unique_ptr<AnalyticsSink> sink_;
    std::string opener_ = "xdg-open";
    std::optional<std::filesystem::path> data_folder_;
    std::optional<int> local_day_;
    bool analytics_kept_ = true;
};

}  // namespace bw
