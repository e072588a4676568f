#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// A collectible on the road: a coin (tag "coincollect", pays 5) or a gift (tag "Gift", pays 50).
/// When the player's bus touches it, a message shows on the bus's message label and the cash
/// arrives when the message goes. Sits on the collectible's object, next to its trigger collider;
/// a coin also carries its Visual there, a gift shows itself through its children 0 and 1.
class PickGift : public bw::Script<PickGift> {
public:
    static constexpr const char* script_name = "PickGift";
    static void describe(bw::ScriptBuilder<PickGift>& s);

    /// The pickup sound: an object whose sound source plays when enabled.
    bw::ObjectRef cubesound;
    /// What was touched: 1 coin, 2 gift, 0 not yet.
    int num = 0;

    void on_trigger_enter(bw::Collider& other) override;

    /// Delayed call after the touch: the message goes and the cash is paid.
    void Wait();

private:
    void pick_coin();
    void pick_gift();
    void play_sound();
    void show_message(const char* text);
};

}  // namespace busway
