#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// An opponent bus of a race. Its vehicle controller and driver stay disabled, so it stands still,
/// until the gameplay controller's start countdown has ended; then every opponent of the scene
/// starts on the same frame, and the countdown's flag is consumed.
class Racing_Bus : public bw::Script<Racing_Bus> {
public:
    static constexpr const char* script_name = "Racing_Bus";
    static void describe(bw::ScriptBuilder<Racing_Bus>& s);

    void update() override;

    /// Hands this bus to its vehicle controller and driver.
    void start_racing();
    bool racing() const { return racing_; }

private:
    bool racing_ = false;
};

}  // namespace busway
