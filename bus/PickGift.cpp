/*
 * Pays for a coin or a gift in two steps. The touch hides the collectible, plays the sound, shows
 * the message and records the kind in num; the delayed Wait then clears the message, adds the cash
 * to the stored balance and switches the object off. Wait depends on num being set first, since
 * any other value pays nothing.
 */
#include "bus/PickGift.h"

#include "bus/Player.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Visual.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"

#include <string>

namespace busway {

namespace {


constexpr int coin = 1;
constexpr int gift = 2;
constexpr int coin_value = 5;
constexpr int gift_value = 50;
constexpr double coin_message_seconds = 0.2;
constexpr double gift_message_seconds = 1.0;
constexpr std::size_t gift_parts = 2;
const glm::vec4 message_green{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void PickGift::describe(bw::ScriptBuilder<PickGift>& s) {
    s.field("cubesound", &PickGift::cubesound).method("Wait", &PickGift::Wait);
}

void PickGift::on_trigger_enter(bw::Collider& other) {
    if (!other.belongs_to(tags::player)) return;
    if (object().compare_tag(tags::coin)) pick_coin();
    else if (object().compare_tag(tags::gift)) pick_gift();
}

void PickGift::pick_coin() {
    num = coin;
    if (auto* visual = object().get<bw::Visual>()) visual->set_enabled(false);
    // With the collider off, a second touch during the 0.2 s before Wait cannot pay the coin
    // twice.
    if (auto* collider = object().get<bw::Collider>()) collider->set_enabled(false);
    play_sound();
    show_message("Coin added\n+ $5");
    invoke("Wait", coin_message_seconds);
}

void PickGift::pick_gift() {
    // The gift keeps its collider until the payout: touched again meanwhile, it pays again.
    num = gift;
    // Bounded by the child count too, so a gift with one part hides just that one.
    for (std::size_t part = 0; part < gift_parts && part < object().child_count(); ++part) {
        object().child(part).set_active(false);
    }
    play_sound();
    show_message("Gift added\n+ $50");
    invoke("Wait", gift_message_seconds);
}

void PickGift::play_sound() {
    bw::Object* sound = linked(&PickGift::cubesound);
    if (auto* source = sound != nullptr ? sound->get<bw::SoundSource>() : nullptr) source->set_enabled(true);
    else if (sound != nullptr) log_once(field_name(&PickGift::cubesound) + " has no SoundSource; skipped");
}

void PickGift::show_message(const char* text) {
    Player* bus = linked(&Player::instance);
    bw::Label* label = bus != nullptr ? bus->linked(&Player::challan_txt) : nullptr;
    // No bus or no label means no message, but Wait is still scheduled and the cash is still paid.
    if (label == nullptr) return;
    label->object().set_active(true);
    label->set_text(text);
    label->set_colour(message_green);
}

void PickGift::Wait() {
    set_shown(&PickGift::cubesound, false);
    Player* bus = linked(&Player::instance);
    if (bw::Label* label = bus != nullptr ? bus->linked(&Player::challan_txt) : nullptr) {
        label->object().set_active(false);
    }
    if (num == coin || num == gift) {
        bw::Store& store = engine().store();
        const int value = num == coin ? coin_value : gift_value;
        // A balance of 100 becomes 105 for a coin or 150 for a gift; near the top of int the sum
        // stops at the limit instead of wrapping.
        store.set_int(keys::current_balance, saturating_add(store.get_int(keys::current_balance), value));
    }
    object().set_active(false);
}

}  // namespace busway
