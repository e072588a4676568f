/*
 * Counts the passengers who walk into the door trigger, switches each one off, and asks for the
 * door to close when the count reaches the level's threshold. The request is only a flag on
 * Player, whose update starts the matching routine; door_close_wait there later sets count back to
 * 0.
 */
#include "bus/Bus_Cube.h"

#include "bus/BoardingTable.h"
#include "bus/Player.h"
#include "platform/audio/Animator.h"
#include "platform/core/Engine.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"

namespace busway {

namespace {
}  // namespace

void Bus_Cube::describe(bw::ScriptBuilder<Bus_Cube>& s) { s.instance(&instance); }

void Bus_Cube::awake() {
    if (instance.get() == nullptr) instance = bw::Ref<Bus_Cube>(this);
}

void Bus_Cube::start() { count = 0; }

void Bus_Cube::on_trigger_enter(bw::Collider& other) {
    bw::Object& figure = other.object();
    if (!figure.compare_tag(tags::passenger)) return;
    // Raised before request_door_close runs, so the passenger now entering is included: with a
    // threshold of 3, the third entry asks.
    ++count;
    take_in(figure);
    request_door_close();
}

void Bus_Cube::take_in(bw::Object& passenger) {
    if (auto* animator = passenger.get<bw::Animator>()) animator->set_bool("iswalk", false);
    else log_once(passenger.path() + " has no Animator; skipped");
    if (auto* follower = passenger.get<bw::PathFollower>()) follower->set_enabled(false);
    else log_once(passenger.path() + " has no PathFollower; skipped");
    passenger.set_active(false);
}

void Bus_Cube::request_door_close() {
    // Equality: only the passenger who brings the count to the threshold asks; later ones just board.
    const LevelBoarding* boarding = boarding_of(engine().store().get_int(keys::level_num));
    // A level without a boarding entry never asks.
    if (boarding == nullptr || count != boarding->threshold) return;
    Player* bus = linked(&Player::instance);
    if (bus == nullptr) return;
    if (boarding->stop_completes_level) bus->isdoor_close_win = true;
    else bus->isdoor_close = true;
}

}  // namespace busway
