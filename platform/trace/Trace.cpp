/*
 * Turns each event into one JSON object, stamped with the time, frame and scene last set, and
 * hands it to the listener and the stream. The first failed write leaves its reason in
 * `write_error_`, which stops further writing, while the listener and the count of error logs
 * carry on.
 */
#include "platform/trace/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace bw {

namespace {
bool is_error_log(std::string_view ev, const Trace::Fields& fields) {
    if (ev != "log") return false;
    const auto text = fields.find("text");
    return text != fields.end() && text->is_string() && text->get_ref<const std::string&>().starts_with("error: ");
}
}  // namespace

void Trace::emit(std::string_view ev, const Fields& fields) {
    if (is_error_log(ev, fields)) ++errors_logged_;
    if (out_ == nullptr && !listener_) return;
    Fields line = Fields::object();
    line["t"] = std::round(real_seconds_ * 1000.0) / 1000.0;
    line["frame"] = frame_;
    line["scene"] = scene_;
    line["ev"] = ev;
    // An event field named `t`, `frame`, `scene` or `ev` replaces the stamp's value but keeps its
    // place in the line.
    for (const auto& [key, value] : fields.items()) line[key] = value;
    if (listener_) listener_(line);
    if (out_ != nullptr && !write_error_) {
        *out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        check_stream();
    }
}

bool Trace::flush() {
    if (out_ != nullptr && !write_error_) {
        out_->flush();
        // A buffered write may fail only here, when its bytes leave the buffer.
        check_stream();
    }
    return !write_error_;
}

void Trace::check_stream() {
    // The stream keeps no reason of its own; errno still holds the one of the write that failed.
    if (!*out_) write_error_ = errno != 0 ? std::strerror(errno) : "the write failed";
}

}  // namespace bw
