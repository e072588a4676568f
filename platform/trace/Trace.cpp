#include "platform/trace/Trace.h"

#include <cmath>

namespace bw {

void Trace::emit(std::string_view ev, const Fields& fields) {
    if (out_ == nullptr && !listener_) return;
    Fields line = Fields::object();
    line["t"] = std::round(real_seconds_ * 1000.0) / 1000.0;
    line["frame"] = frame_;
    line["scene"] = scene_;
    line["ev"] = ev;
    for (const auto& [key, value] : fields.items()) line[key] = value;
    if (listener_) listener_(line);
    if (out_ != nullptr) *out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void Trace::flush() {
    if (out_ != nullptr) out_->flush();
}

}  // namespace bw
