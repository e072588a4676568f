/*
 * Works out one sentence for the fail panel from the scene as it stands when the panel is enabled.
 * on_enable calls cause, which asks the checks in a fixed order and stops at the first that holds.
 * The checks change nothing and keep no state; they read what Player, Bus_Fire, the manager, the
 * clocks and the finish points left behind, so that must still be in place when the panel shows.
 */
#include "bus/FailReason.h"

#include "bus/Bus_Fire.h"
#include "bus/Player.h"
#include "platform/core/Engine.h"
#include "play/GameManager_ZR.h"
#include "play/Racing_Bus.h"
#include "play/Timmer.h"
#include "play/WinPoint.h"
#include "play/vocabulary/Vocabulary.h"

namespace busway {

namespace {

// The thresholds the level's own rules fail on, so the words name the rule that ended it.
constexpr float empty_tank = 0.01f;
constexpr std::size_t blast_effect = 0;
constexpr std::size_t fire_effect = 0;

// An object with too few children counts as not showing the effect.
bool first_child_shown(const bw::Object& object, std::size_t child) {
    return child < object.child_count() && object.child(child).active_self();
}

}  // namespace

void FailReason::describe(bw::ScriptBuilder<FailReason>& s) { s.field("reason", &FailReason::reason); }

void FailReason::on_enable() {
    if (bw::Label* label = linked(&FailReason::reason)) label->set_text(cause());
}

std::string FailReason::cause() const {
    // A rival's finish and a suspect's escape end the level on their own; the bus's state only
    // speaks when neither did.
    if (const bw::Object* rival = winning_rival()) return rival_words(*rival);
    // The order decides when several hold: a burning bus with an empty tank is reported as on
    // fire, because fuel is asked last.
    if (timed_out()) return "Time up";
    if (suspect_escaped()) return "The suspect got away";
    if (mine_blew()) return "The bus drove onto a mine";
    if (bus_burnt()) return "The bus caught fire";
    if (wrecked()) return "The bus is wrecked";
    if (out_of_fuel()) return "Out of fuel";
    return "";
}

const bw::Object* FailReason::winning_rival() const {
    for (const bw::Behaviour* behaviour : engine().behaviours()) {
        const auto* finish = dynamic_cast<const WinPoint*>(behaviour);
        const bw::Object* first = finish != nullptr ? finish->col.get() : nullptr;
        if (first != nullptr && first->compare_tag(tags::green)) return first;
    }
    return nullptr;
}

std::string FailReason::rival_words(const bw::Object& rival) const {
    // With two rivals the player is told which of them won: the first is painted green, the second orange.
    std::size_t rivals = 0;
    std::size_t place = 0;
    for (const bw::Behaviour* behaviour : engine().behaviours()) {
        const auto* bus = dynamic_cast<const Racing_Bus*>(behaviour);
        // Only buses under the winner's own parent count, so a bus elsewhere in the scene does not
        // shift the numbering. If the winner is the second such bus met, place is 2 and the words
        // say orange.
        if (bus == nullptr || bus->object().parent() != rival.parent()) continue;
        ++rivals;
        if (&bus->object() == &rival) place = rivals;
    }
    if (rivals < 2) return "A rival bus crossed the finish first";
    return place == 1 ? "The green rival bus crossed the finish first" : "The orange rival bus crossed the finish first";
}

bool FailReason::timed_out() const {
    for (const bw::Behaviour* behaviour : engine().behaviours()) {
        const auto* clock = dynamic_cast<const Timmer*>(behaviour);
        // A clock on a hidden object is ignored even if it has expired.
        if (clock != nullptr && clock->object().active_in_hierarchy() && clock->expired()) return true;
    }
    return false;
}

bool FailReason::out_of_fuel() const {
    const GameManager_ZR* gm = GameManager_ZR::instance.get();
    const bw::Image* gauge = gm != nullptr ? gm->fuel_img.get() : nullptr;
    // A fill of 0.005 counts as empty; exactly 0.01 does not.
    return gauge != nullptr && gauge->fill_amount() < empty_tank;
}

bool FailReason::wrecked() const {
    const GameManager_ZR* gm = GameManager_ZR::instance.get();
    if (gm == nullptr) return false;
    const bw::Object* shown = gm->bus_health_img.get();
    const bw::Image* gauge = gm->bus_health.get();
    // An empty health gauge counts only while bus_health_img is shown.
    return shown != nullptr && shown->active_self() && gauge != nullptr && gauge->fill_amount() <= 0.0f;
}

bool FailReason::mine_blew() const {
    const Player* bus = Player::instance.get();
    const bw::Object* touched = bus != nullptr ? bus->park_collider.get() : nullptr;
    // Holds while park_collider still points at the mine whose child 0 Player::blast_wait switched
    // on.
    return touched != nullptr && touched->compare_tag(tags::mine) && first_child_shown(*touched, blast_effect);
}

bool FailReason::bus_burnt() const {
    for (const bw::Behaviour* behaviour : engine().behaviours()) {
        const auto* fire = dynamic_cast<const Bus_Fire*>(behaviour);
        if (fire != nullptr && fire->object().active_in_hierarchy() && first_child_shown(fire->object(), fire_effect)) {
            return true;
        }
    }
    return false;
}

bool FailReason::suspect_escaped() const {
    const Player* bus = Player::instance.get();
    const bw::Object* car = bus != nullptr ? bus->suspect_car.get() : nullptr;
    // Player's suspect watch switches this car on, so its being active marks the escape.
    return car != nullptr && car->active_self();
}

}  // namespace busway
