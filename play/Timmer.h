#pragma once

#include "platform/core/Behaviour.h"
#include "platform/time/Routine.h"
#include "platform/ui/Label.h"

namespace busway {

/// A level's countdown clock: a whole number of seconds counted down once per second of game time
/// from the moment the level's instructions are closed, shown as "minutes: seconds". When the time is used up it fails the level on its own (controls
/// hidden, fail panel shown, play paused), without the gameplay controller's fail call. The clock
/// stops for good once the level is decided: completed, failed, or the player's bus over a finish.
class Timmer : public bw::Script<Timmer> {
public:
    static constexpr const char* script_name = "Timmer";
    static void describe(bw::ScriptBuilder<Timmer>& s);

    /// The smallest start value a level may give, s.
    static constexpr int least_start_seconds = 1;

    int timeLeft = 180;  ///< s remaining; the level's data sets the start value
    bw::Ref<bw::Label> countdownText;
    bw::ObjectRef failpanel;
    bw::ObjectRef controlpanel;

    void start() override;
    void update() override;

    /// Stops the clock where it stands; it neither counts nor expires after that.
    void hold();
    bool held() const { return held_; }
    /// The time ran out while the clock was running.
    bool expired() const { return !held_ && timeLeft <= 0; }

    bw::Routine LoseTime();

    /// "3: 0" for 180 s: whole minutes, ": ", the seconds left over, no leading zeros.
    static std::string display(int seconds);

private:
    bool instructions_shown() const;

    bool held_ = false;
};

}  // namespace busway
