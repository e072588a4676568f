#pragma once

#include "platform/core/Behaviour.h"

namespace bw {

/// A held crate that the driving controls push around the proving ground.
class Pusher : public Script<Pusher> {
public:
    static constexpr const char* script_name = "Pusher";
    static void describe(ScriptBuilder<Pusher>&) {}

    static constexpr float top_speed = 5.0f;  ///< m/s at full throttle
    static constexpr float turn_rate = 90.0f;  ///< degrees/s at full lock

    void fixed_update() override;
};

}  // namespace bw
