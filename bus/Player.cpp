/*
 * Runs the bus's part in a level: stops, drops, refuelling, mines, traffic knocks and the tunnel
 * camera. Contact with a stop or drop zone holds the bus, records the zone in park_collider and
 * raises a flag, which update answers by opening the door; bus_door_open then plays the level's
 * boarding script. Bus_Cube asks for closing through isdoor_close or isdoor_close_win, and update
 * starts the matching routine. Steps spread over time are routines that share these flags, so a
 * flag must stay set until the routine it serves has finished with it.
 */
#include "bus/Player.h"

#include "bus/BoardingTable.h"
#include "bus/Bus_Cube.h"
#include "platform/audio/Animator.h"
#include "platform/core/Engine.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/DoorState.h"
#include "platform/store/Store.h"
#include "platform/vehicle/ChaseCamera.h"
#include "play/GameManager_ZR.h"
#include "play/vocabulary/ProgressKeys.h"

#include <algorithm>
#include <string>

namespace busway {

namespace {

constexpr std::string_view arrow_name = "Arrow_Anim";

constexpr std::size_t open_door_child = 0;
constexpr std::size_t door_child = 1;
constexpr std::size_t first_blast_effect = 0;
constexpr std::size_t second_blast_effect = 1;

constexpr double door_open_delay = 1.0;
constexpr double door_move_seconds = 1.0;
constexpr double counter_reset_delay = 1.0;
constexpr double level_end_delay = 3.0;
constexpr double refill_notice_seconds = 1.0;
constexpr double blast_delay = 0.5;
constexpr double controls_after_blast = 0.5;
constexpr double fail_after_blast = 6.0;

constexpr float tunnel_camera_height = 2.5f;
constexpr float traffic_damage = 0.05f;
constexpr float low_health = 0.25f;
/// s: the bus's body and a bumper each start touching a car, in one step or a step or two apart;
/// one bump costs once.
constexpr double one_bump = 0.2;

/// The zone's trigger volume: its box collider.
bw::Collider* box_collider(const bw::Object& zone) {
    // The first box found is used and colliders of other shapes are passed over; a zone without a
    // box gives nullptr, which open_door logs.
    for (const auto& component : zone.components()) {
        auto* collider = dynamic_cast<bw::Collider*>(component.get());
        if (collider != nullptr && collider->shape() == bw::ColliderShape::box) return collider;
    }
    return nullptr;
}

}  // namespace

void Player::describe(bw::ScriptBuilder<Player>& s) {
    s.field("warden_wistle", &Player::warden_wistle)
        .field("bus_door_sound", &Player::bus_door_sound)
        .field("drop_position", &Player::drop_position)
        .field("fadepanel", &Player::fadepanel)
        .field("suspect_car", &Player::suspect_car)
        .field("rcc_cam", &Player::rcc_cam)
        .field("refill", &Player::refill)
        .field("pathContainer_drop", &Player::pathContainer_drop)
        .field("pathContainer_pick", &Player::pathContainer_pick)
        .field("park_img", &Player::park_img)
        .field("gameplay", &Player::gameplay)
        .field("challan_txt", &Player::challan_txt)
        .field("control_panel", &Player::control_panel)
        .field("lvl2drop", &Player::lvl2drop)
        .field("lvl3drop", &Player::lvl3drop)
        .field("lvl4drop", &Player::lvl4drop)
        .field("lvl5drop", &Player::lvl5drop)
        .field("lvl6drop", &Player::lvl6drop)
        .field("lvl7drop", &Player::lvl7drop)
        .field("lvl8drop", &Player::lvl8drop)
        .field("lvl9drop", &Player::lvl9drop)
        .field("lvl10drop", &Player::lvl10drop)
        .field("lvl11drop", &Player::lvl11drop)
        .field("lvl12drop", &Player::lvl12drop)
        .field("lvl13finish", &Player::lvl13finish)
        .field("lvl14drop", &Player::lvl14drop)
        .field("lvl15drop", &Player::lvl15drop)
        .field("lvl16drop", &Player::lvl16drop)
        .field("lvl17drop", &Player::lvl17drop)
        .field("lvl18drop", &Player::lvl18drop)
        .field("lvl19drop", &Player::lvl19drop)
        .field("lvl20drop", &Player::lvl20drop)
        .field("park_collider", &Player::park_collider);
    // Registered by name because refuel schedules it through invoke with the same string.
    s.method("refill_off", &Player::refill_off);
    // These names must match the strings given to start_routine and to the scheduler's running
    // check. door_close is not listed, as it is only awaited inside the two closing routines and
    // not started by name.
    s.routine("bus_door_open", &Player::bus_door_open)
        .routine("door_close_wait", &Player::door_close_wait)
        .routine("door_close_win", &Player::door_close_win)
        .routine("blast_wait", &Player::blast_wait)
        .routine("suspect_watch", &Player::suspect_watch)
        .instance(&instance);
}

void Player::awake() {
    // A second bus leaves the slot alone while it still has a target.
    if (instance.get() == nullptr) instance = bw::Ref<Player>(this);
}

void Player::start() {
    // Begins with nothing pending: no stop or drop, no close request, and the fire not called off,
    // since isfire is what Bus_Fire and FireWarning read.
    isdrop = false;
    isstop = false;
    ispick = false;
    isdoor_close_win = false;
    isdoor_close = false;
    is_garage = false;
    isfire = false;
    set_shown(&Player::fadepanel, false);
    traffic_violation = 0;
}

// Every frame.

void Player::update() {
    if (GameManager_ZR* gm = game(); gm != nullptr && gm->isbusdoor_open) {
        // The door button with no stop or drop pending would hold the bus for good; it does nothing.
        if (ispick || isdrop) open_door();
        // Cleared whether or not the door opened, so a request with nothing pending is dropped
        // instead of waiting for the next stop.
        gm->isbusdoor_open = false;
    }
    start_close_routine(isdoor_close_win, "door_close_win");
    start_close_routine(isdoor_close, "door_close_wait");
}

void Player::open_door() {
    set_shown(&Player::control_panel, false);
    if (bw::Object* zone = linked(&Player::park_collider)) {
        set_arrow_shown(*zone, false);
        // Switching the volume off ends the stay contacts. Otherwise hold_in_zone would go on
        // raising isbusdoor_open and update would open the door again and again.
        if (bw::Collider* volume = box_collider(*zone)) volume->set_enabled(false);
        else log_once(zone->path() + " has no box collider; skipped");
    }
    hold(true);
    set_bus_child_shown(open_door_child, true);
    if (GameManager_ZR* gm = game()) gm->set_shown(&GameManager_ZR::door_btn, false);
    // Started last, after park_collider is known, because the routine copies the zone as its first
    // step.
    start_routine("bus_door_open");
}

void Player::start_close_routine(bool requested, std::string_view routine) {
    // A request stays set until its routine ends; one copy serves it.
    if (requested && engine().scheduler().running(*this, routine) == 0) start_routine(routine);
}

// Zones, refuel points, mines and traffic.

void Player::on_trigger_enter(bw::Collider& other) {
    bw::Object& touched = other.object();
    // Objects tagged signal serve as refuel points here.
    if (touched.compare_tag(tags::signal)) {
        refuel(touched);
    } else if (touched.compare_tag(tags::mine)) {
        // The bus's body and its bumpers each meet the mine, a step apart: one mine goes off once.
        if (engine().scheduler().running(*this, "blast_wait") > 0) return;
        // Set before the routine starts: blast_wait copies it at once, and FailReason::mine_blew
        // later looks here for the mine.
        park_collider = touched;
        start_routine("blast_wait");
    }
}

void Player::on_trigger_stay(bw::Collider& other) {
    bw::Object& zone = other.object();
    if (zone.compare_tag(tags::bus_stop)) {
        // The flag is passed by reference, so the same code marks a pick at a stop and a drop at a
        // drop zone.
        hold_in_zone(zone, ispick);
    } else if (zone.compare_tag(tags::drop)) {
        hold_in_zone(zone, isdrop);
    } else if (zone.compare_tag(tags::tunnel_cam)) {
        lower_camera();
    }
}

void Player::lower_camera() {
    bw::Object* camera = linked(&Player::rcc_cam);
    if (camera == nullptr) return;
    if (auto* chase = camera->get<bw::ChaseCamera>()) chase->set_third_person_height(tunnel_camera_height);
    else log_once(field_name(&Player::rcc_cam) + " has no ChaseCamera; skipped");
}

// Repeats for each stay contact until open_door switches the zone's box collider off. Repeating is
// harmless because each step sets a fixed value.
void Player::hold_in_zone(bw::Object& zone, bool& pending) {
    hold(true);
    set_arrow_shown(zone, false);
    pending = true;
    park_collider = zone;
    if (GameManager_ZR* gm = game()) gm->isbusdoor_open = true;
}

void Player::refuel(bw::Object& point) {
    set_shown(&Player::refill, true);
    if (GameManager_ZR* gm = game()) {
        bw::Image* gauge = gm->linked(&GameManager_ZR::fuel_img);
        // Fills the gauge completely, however much was left.
        if (gauge != nullptr) gauge->set_fill_amount(1.0f);
    }
    // Hiding the point makes it good for one refuel. The notice is taken down by this script's own
    // delayed call, a second later.
    point.set_active(false);
    invoke("refill_off", refill_notice_seconds);
}

void Player::refill_off() { set_shown(&Player::refill, false); }

void Player::on_collision_enter(const bw::Collision& collision) {
    if (collision.relative_speed >= crash_least_speed) {
        if (GameManager_ZR* gm = game()) {
            // Strength grows with speed and is capped: half of crash_full_speed passes 0.5, and
            // twice that speed still passes 1. Knocks slower than crash_least_speed make no sound.
            gm->play_effect(crash_clip, std::min(1.0f, collision.relative_speed / crash_full_speed));
        }
    }
    // Damage is separate from the sound, so a slow touch against traffic still costs health.
    if (collision.collider != nullptr && collision.collider->belongs_to(tags::traffic)) take_traffic_hit(collision);
}

void Player::take_traffic_hit(const bw::Collision& collision) {
    // The rigid body's object stands for the whole car, so contacts with different colliders of
    // one car compare equal. Without a body, the object that was hit is used.
    bw::Object* car = collision.body != nullptr ? &collision.body->object() : collision.object;
    const double now = engine().clock().time;
    // The window runs from the last knock that counted, as an ignored one returns before the time
    // is stored. Knocks by one car at 10.0, 10.1 and 10.3 s cost twice; a different car costs at
    // once.
    if (car != nullptr && last_hit_by_.get() == car && now - last_hit_at_ < one_bump) return;
    last_hit_by_ = car;
    last_hit_at_ = now;
    engine().log("condition working");
    GameManager_ZR* gm = game();
    bw::Image* gauge = gm != nullptr ? gm->linked(&GameManager_ZR::bus_health) : nullptr;
    if (gauge == nullptr) return;
    gauge->set_fill_amount(gauge->fill_amount() - traffic_damage);
    // From a full gauge, 16 counted knocks leave about 0.2, under the 0.25 limit, so the gauge is
    // red by then.
    if (gauge->fill_amount() < low_health) gauge->set_colour(gauge_red);
    if (gauge->fill_amount() == 0.0f) gm->OnLevelFail();
}

// Routines.

bw::Routine Player::bus_door_open() {
    // One run serves the zone the door opened at, whatever the bus touches meanwhile.
    const bw::ObjectRef zone = park_collider;
    // One second before the door moves and one while it moves: passengers start 2 s after the bus
    // is held.
    co_await bw::wait_for(door_open_delay);
    set_door(true);
    set_shown(&Player::bus_door_sound, true);
    co_await bw::wait_for(door_move_seconds);
    set_shown(&Player::bus_door_sound, false);
    const int level = stored_level();
    const LevelBoarding* boarding = boarding_of(level);
    if (boarding == nullptr) co_return;
    // A pending pick is served before a pending drop.
    if (ispick) {
        const PickScript& pick = boarding->pick;
        for (std::size_t i = 0; i < pick.passengers; ++i) {
            // The wait comes before each passenger but the first, so three passengers take two
            // intervals.
            if (i > 0) co_await bw::wait_for(boarding_interval);
            start_waiting_passenger(zone, i);
        }
        if (pick.tail > 0.0) co_await bw::wait_for(pick.tail);
        // Runs once the last passenger has set off and the tail has passed, not when everyone is
        // aboard. Closing the door is left to Bus_Cube, which counts the arrivals.
        finish_pick(pick);
        // Runs as its own routine, so this one can end while the watch goes on.
        if (pick.watch) start_routine("suspect_watch");
    } else if (const DropScript& drop = boarding->drop; isdrop && drop.passengers > 0) {
        if (!drop.log_line.empty()) engine().log(drop.log_line);
        for (std::size_t i = 0; i < drop.passengers; ++i) {
            start_alighting_passenger(zone, i);
            // Each start is followed by its own wait, the last one included: start waits of 1, 1
            // and 2 s put the first hiding 4 s after the first start, plus any extra_wait. Both
            // wait tables need an entry for each passenger.
            co_await bw::wait_for(drop.start_waits[i]);
        }
        if (drop.extra_wait > 0.0) co_await bw::wait_for(drop.extra_wait);
        for (std::size_t i = 0; i < drop.passengers; ++i) {
            hide_passenger(zone, i);
            co_await bw::wait_for(drop.hide_waits[i]);
        }
        // A drop completes the level here, after the last hide wait, without asking for the door
        // to close.
        if (GameManager_ZR* gm = game()) gm->OnLevelComplete();
        isdrop = false;
    }
}

bw::Routine Player::suspect_watch() {
    // Each wait counts from the step before it, so a step's time is the sum of the waits up to it.
    for (const auto& [wait, step] : level16_watch) {
        co_await bw::wait_for(wait);
        // Checked after the wait and before the step, so a level won meanwhile cannot be failed by
        // a later step.
        if (level_won()) co_return;
        watch_step(step);
    }
}

bw::Routine Player::door_close() {
    // Shared first part of both closings. It leaves the door sound on, and the caller switches it
    // off after a wait of its own.
    set_door(false);
    set_shown(&Player::bus_door_sound, true);
    co_await bw::wait_for(door_move_seconds);
    // Released only after the door has had its second to move, so the bus does not drive off with
    // the door still closing.
    hold(false);
    set_bus_child_shown(open_door_child, false);
}

bw::Routine Player::door_close_wait() {
    co_await door_close();
    set_shown(&Player::control_panel, true);
    // Switches off the whole zone, not just its box collider, so the stop is finished with once
    // the bus departs.
    set_shown(&Player::park_collider, false);
    co_await bw::wait_for(counter_reset_delay);
    set_shown(&Player::bus_door_sound, false);
    if (bw::SoundSource* sound = linked(&Player::gameplay)) sound->set_enabled(true);
    if (bw::Image* indicator = linked(&Player::park_img)) indicator->set_fill_amount(0.0f);
    ispick = false;
    // Cleared at the end: update starts no second copy while this one runs, but would start
    // another afterwards if the request were still set.
    isdoor_close = false;
    // Reset a second after the bus is released, so a late passenger still counts towards this stop
    // and the next stop begins from 0.
    if (Bus_Cube* counter = linked(&Bus_Cube::instance)) counter->count = 0;
}

bw::Routine Player::door_close_win() {
    co_await door_close();
    // With the second inside door_close, this one and the 3 s below, the level completes 5 s after
    // the routine starts. The control panel that open_door hid is not brought back here.
    co_await bw::wait_for(door_move_seconds);
    set_shown(&Player::bus_door_sound, false);
    co_await bw::wait_for(level_end_delay);
    if (GameManager_ZR* gm = game()) gm->OnLevelComplete();
    ispick = false;
    isdoor_close_win = false;
}

bw::Routine Player::blast_wait() {
    // The mine that started this blast, even if the bus stands in a zone before it goes off.
    const bw::ObjectRef mine = park_collider;
    co_await bw::wait_for(blast_delay);
    // The bus keeps moving for the first half second after contact, then is held as the mine goes
    // off.
    hold(true);
    if (GameManager_ZR* gm = game()) gm->play_effect(blast_clip);
    if (bw::Object* blasted = linked_copy(&Player::park_collider, mine)) {
        for (const std::size_t effect : {first_blast_effect, second_blast_effect}) {
            if (effect < blasted->child_count()) {
                // Child 0 being active is also what FailReason::mine_blew checks, so it has to
                // stay on until the fail panel shows.
                blasted->child(effect).set_active(true);
                continue;
            }
            log_once(blasted->path() + " has no blast effect " + std::to_string(effect) + "; skipped");
        }
    }
    co_await bw::wait_for(controls_after_blast);
    set_shown(&Player::control_panel, false);
    // 0.5 + 0.5 + 6 s: the level fails 7 s after the bus touched the mine.
    co_await bw::wait_for(fail_after_blast);
    if (GameManager_ZR* gm = game()) gm->OnLevelFail();
}

// Boarding steps.

void Player::start_waiting_passenger(const bw::ObjectRef& zone, std::size_t index) {
    bw::Object* figure = passenger(zone, index);
    if (figure == nullptr) return;
    auto* animator = figure->get<bw::Animator>();
    auto* follower = figure->get<bw::PathFollower>();
    bw::Path* path = linked(&Player::pathContainer_pick);
    // All three are checked before any is changed, so a figure without a path or follower is not
    // left playing its walk on the spot.
    if (animator == nullptr || follower == nullptr || path == nullptr) {
        log_once(figure->path() + " cannot walk to the bus; skipped");
        return;
    }
    animator->set_bool("iswalk", true);
    follower->set_path(*path);
    // Enabled after the path is set, so it does not set off along an earlier one.
    // Bus_Cube::take_in undoes the walk and the follower at the door.
    follower->set_enabled(true);
}

void Player::start_alighting_passenger(const bw::ObjectRef& zone, std::size_t index) {
    bw::Object* figure = passenger(zone, index);
    if (figure == nullptr) return;
    figure->set_active(true);
    // Without a drop_position the figure starts from where it already stands.
    if (bw::Object* point = linked(&Player::drop_position)) {
        figure->set_position(point->position());
    }
    auto* animator = figure->get<bw::Animator>();
    auto* follower = figure->get<bw::PathFollower>();
    bw::Path* path = linked(&Player::pathContainer_drop);
    // The figure is already visible by now, so one that cannot walk stands there until
    // hide_passenger removes it.
    if (animator == nullptr || follower == nullptr || path == nullptr) {
        log_once(figure->path() + " cannot walk from the bus; skipped");
        return;
    }
    follower->set_path(*path);
    animator->set_bool("iswalk", true);
    follower->set_enabled(true);
}

void Player::hide_passenger(const bw::ObjectRef& zone, std::size_t index) {
    if (bw::Object* figure = passenger(zone, index)) figure->set_active(false);
}

void Player::finish_pick(const PickScript& pick) {
    ispick = false;
    // Bus_Fire reads this once, when its time is up, while FireWarning looks at it in update, so
    // smoke already showing goes too.
    if (pick.calls_off_fire) isfire = true;
    // A pointer to one of Player's own fields, so the boarding table can name a zone without
    // holding a scene object; null means the pick opens no drop zone.
    if (pick.drop_zone != nullptr) set_shown(pick.drop_zone, true);
}

void Player::watch_step(WatchStep step) {
    GameManager_ZR* gm = game();
    switch (step) {
        case WatchStep::show_suspect:
            if (gm != nullptr) gm->set_shown(&GameManager_ZR::suspect_img, true);
            return;
        case WatchStep::hide_suspect:
            if (gm != nullptr) gm->set_shown(&GameManager_ZR::suspect_img, false);
            return;
        case WatchStep::fade_out:
            // Held from the fade onwards; the later steps lift the fade but do not release the
            // bus.
            hold(true);
            set_shown(&Player::fadepanel, true);
            return;
        case WatchStep::show_suspect_car:
            // Shown before the fade is lifted, and read by FailReason::suspect_escaped once the
            // level has failed.
            set_shown(&Player::suspect_car, true);
            set_shown(&Player::fadepanel, false);
            return;
        case WatchStep::fail:
            if (gm != nullptr) gm->OnLevelFail();
            return;
    }
}

bool Player::level_won() {
    const GameManager_ZR* gm = game();
    // Without a manager the level counts as not won, so the watch carries on.
    return gm != nullptr && gm->iscomp;
}

// The bus.

void Player::hold(bool held) {
    // A kinematic body is not moved by forces, which keeps the bus in place. Holds are not
    // counted: one hold(false) frees the bus however often it was held.
    if (auto* body = object().get<bw::RigidBody>()) body->set_kinematic(held);
    else log_once(object().path() + " has no RigidBody; skipped");
}

void Player::set_door(bool open) {
    // Child 1 carries the door's animator, while child 0 is the part shown only while the door is
    // open. With fewer than two children there is no door to move.
    bw::Object* door = door_child < object().child_count() ? &object().child(door_child) : nullptr;
    auto* animator = door != nullptr ? door->get<bw::Animator>() : nullptr;
    if (animator != nullptr) animator->set_bool("isdoor", open);
    else log_once(object().path() + " has no door animator at child 1; skipped");
    // What the door looks like follows the flag; a door without a DoorState is simply not drawn moving.
    if (auto* state = door != nullptr ? door->get<bw::DoorState>() : nullptr) state->set_open(open, engine().clock().time);
}

void Player::set_bus_child_shown(std::size_t index, bool shown) {
    if (index < object().child_count()) object().child(index).set_active(shown);
    else log_once(object().path() + " has no child " + std::to_string(index) + "; skipped");
}

// Scene references.

GameManager_ZR* Player::game() { return linked(&GameManager_ZR::instance); }

bw::Object* Player::passenger(const bw::ObjectRef& zone, std::size_t index) {
    bw::Object* holder = linked_copy(&Player::park_collider, zone);
    if (holder == nullptr) return nullptr;
    // Passenger i is simply child i of the zone, so the figures must come before the arrow and any
    // other children.
    if (index < holder->child_count()) return &holder->child(index);
    log_once(holder->path() + " has no passenger " + std::to_string(index) + "; skipped");
    return nullptr;
}

void Player::set_arrow_shown(bw::Object& zone, bool shown) {
    if (bw::Object* arrow = zone.find_child(arrow_name)) arrow->set_active(shown);
    else log_once(zone.path() + " has no " + std::string(arrow_name) + "; skipped");
}

// Reads the same key as Bus_Cube, so both look up the same boarding entry.
int Player::stored_level() const { return engine().store().get_int(keys::level_num); }

}  // namespace busway
