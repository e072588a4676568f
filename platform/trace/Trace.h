#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace bw {

/// The JSON Lines record of a run that tests and tools read. Each line carries `t` (real seconds
/// since start, 3 decimals), `frame`, `scene` and `ev`, then the event's own fields in the order given.
class Trace {
public:
    using Fields = nlohmann::ordered_json;

    Trace() = default;
    /// Writes to `out`, which must outlive the trace (standard output, a file stream).
    void open(std::ostream& out) { out_ = &out; }
    void open(std::unique_ptr<std::ostream> owned) {
        owned_ = std::move(owned);
        out_ = owned_.get();
    }
    bool enabled() const { return out_ != nullptr; }

    void set_time(double real_seconds, std::uint64_t frame) {
        real_seconds_ = real_seconds;
        frame_ = frame;
    }
    void set_scene(std::string scene) { scene_ = std::move(scene); }

    void emit(std::string_view ev, const Fields& fields = Fields::object());
    /// Hands the lines so far to the file (or standard output); false once the trace cannot be written.
    bool flush();

    /// Why the trace could not be written (the system's reason), once a write failed; later lines
    /// are dropped.
    const std::optional<std::string>& write_error() const { return write_error_; }
    /// `log` lines whose text starts with "error: ", written or not.
    std::size_t errors_logged() const { return errors_logged_; }

    /// Also hands every line to `listener` (tests read the trace this way).
    void set_listener(std::function<void(const Fields&)> listener) { listener_ = std::move(listener); }

private:
    void check_stream();

    std::ostream* out_ = nullptr;
    std::unique_ptr<std::ostream> owned_;
    std::function<void(const Fields&)> listener_;
    double real_seconds_ = 0.0;
    std::uint64_t frame_ = 0;
    std::string scene_;
    std::optional<std::string> write_error_;
    std::size_t errors_logged_ = 0;
};

}  // namespace bw
