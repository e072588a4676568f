#include "platform/services/Services.h"

#include "platform/services/AnalyticsSink.h"
#include "platform/trace/Trace.h"

namespace bw {

Services::Services(Trace& trace, bool headless) : trace_(trace), headless_(headless) {}
Services::~Services() = default;

void Services::open_url(std::string_view url) { trace_.emit("url", {{"url", url}}); }

void Services::vibrate() { trace_.emit("vibrate"); }

void Services::request_quit() {
    if (!quit_requested_) trace_.emit("quit");
    quit_requested_ = true;
}

void Services::analytics(std::string_view name, std::string_view value) {
    trace_.emit("analytics", {{"name", name}, {"value", value}});
    if (sink_) sink_->record(name, value);
}

void Services::set_analytics_sink(std::unique_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }

}  // namespace bw
