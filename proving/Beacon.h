#pragma once

#include "platform/core/Behaviour.h"

namespace bw {

/// The proving ground's lamp post: blinks its lamp in game time and answers its two buttons.
class Beacon : public Script<Beacon> {
public:
    static constexpr const char* script_name = "Beacon";
    static void describe(ScriptBuilder<Beacon>& s);

    ObjectRef lamp;

    void start() override;
    void OnPing();
    /// Draws `count` random rewards and logs them.
    void OnDraw(int count);
    Routine blink();
};

}  // namespace bw
