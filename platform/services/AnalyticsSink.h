#pragma once

#include <string_view>

namespace bw {

/// Where analytics events end up besides the trace.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void record(std::string_view name, std::string_view value) = 0;
    /// Waits until every event recorded so far is kept; a sink that keeps nothing has nothing to do.
    virtual void flush() {}
};

}  // namespace bw
