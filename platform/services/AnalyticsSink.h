#pragma once

#include <string_view>

namespace bw {

/// Where analytics events end up besides the trace.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void record(std::string_view name, std::string_view value) = 0;
};

}  // namespace bw
