#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bw {

class Trace;
class AnalyticsSink;

enum class RunningPlatform { desktop, android };

/// The device services the scripts use: web pages, vibration, quitting, the running platform and the
/// analytics sink. Headless runs only trace what a window would do.
class Services {
public:
    Services(Trace& trace, bool headless);
    ~Services();

    /// Opens an http or https address in the user's browser (handed to the opener as one argument,
    /// no shell); anything else is refused with a log line. Headless runs only trace it.
    void open_url(std::string_view url);
    void vibrate();
    void request_quit();
    bool quit_requested() const { return quit_requested_; }
    RunningPlatform platform() const { return platform_; }
    void set_platform(RunningPlatform platform) { platform_ = platform; }
    /// Records an analytics event (name, value text) in the sink and the trace.
    void analytics(std::string_view name, std::string_view value);
    void set_analytics_sink(std::unique_ptr<AnalyticsSink> sink);
    /// Where diagnostic lines go besides the trace (the window's console).
    void set_headless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

private:
    Trace& trace_;
    bool headless_;
    bool quit_requested_ = false;
    RunningPlatform platform_ = RunningPlatform::desktop;
    std::unique_ptr<AnalyticsSink> sink_;
};

}  // namespace bw
