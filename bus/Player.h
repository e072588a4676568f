#pragma once

// What a gameplay scene must give the player's bus and the zones it serves.
//
// The bus object: tag "Player", a RigidBody (dynamic; held = kinematic), its solid collider(s) on it
// or on its children, this script (fields bound by the names below), and its first children in
// this order:
//   child 0  shown only while the door is open (starts inactive);
//   child 1  the door, with an Animator whose flag "isdoor" is true while open (and a DoorState,
//            which the bus opens and shuts with the flag, for drawing);
//   child 2  the part that levels 4, 7, 12 and 15 switch off.
// Somewhere under the bus, the boarding volume: a trigger Collider with Bus_Cube on the same
// object, where the pick path ends, clear of the waiting passengers and of the drop point. The pick
// and drop paths and the drop point may sit on the bus, so that they follow it to every zone.
//
// Stop zones (tag "Bus_Stop") and drop zones (tag "Drop"): a box Collider set as trigger on the zone
// object itself; children 0, 1, ... are the passengers in boarding order, then a child named
// "Arrow_Anim". A zone holds at least as many passengers as its level's script uses (BoardingTable.h).
// Each drop zone starts inactive (its level's pick-up activates it) and so do its passengers: the
// drop script shows them at `drop_position` and walks them along `pathContainer_drop`.
// Passengers: tag "passenger", an Animator ("iswalk"), a PathFollower (disabled), and a kinematic
// RigidBody with a capsule Collider so that the boarding volume sees them.
//
// Other tags the bus reacts to: "signal" refuel point and "mine" mine (trigger colliders on the
// tagged object; a mine's children 0 and 1 are its inactive blast effects), "tunnel_cam" tunnel zone
// (trigger), "Traffic" traffic vehicle (solid collision, tag on the collider's object or its body's).
// `rcc_cam` carries the ChaseCamera. `challan_txt` is the message label that pickups write into; its
// object is shown while a message shows. `park_collider` is set by the bus itself, never bound.

#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"
#include "platform/path/Path.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <cstddef>
#include <string_view>

namespace busway {

class GameManager_ZR;
struct PickScript;
enum class WatchStep;

/// The player's bus: turns what the bus touches into game events. Standing in a stop or drop zone
/// holds the bus and runs the boarding routine "bus_door_open"; the passenger counter's door-close
/// requests release the bus or end the level; refuel points, mines, traffic and tunnels act on the
/// gauges, the level and the camera.
class Player : public bw::Script<Player> {
public:
    static constexpr const char* script_name = "Player";
    /// The clips of the bus's hits and of a mine going off under it.
    static constexpr const char* crash_clip = "crash";
    static constexpr const char* blast_clip = "blast";
    /// m/s between the bus and what it hits: from the first a hit is heard, at the second at full volume.
    static constexpr float crash_least_speed = 1.5f;
    static constexpr float crash_full_speed = 12.0f;
    static void describe(bw::ScriptBuilder<Player>& s);

    /// The live bus; the first one created keeps the slot until its object is destroyed.
    static inline bw::Ref<Player> instance;

    // Bound in the scene.
    bw::ObjectRef warden_wistle;  ///< kept for the scene; the red-light penalty has its own
    bw::ObjectRef bus_door_sound;  ///< active while the door moves
    bw::ObjectRef drop_position;   ///< where alighting passengers appear
    bw::ObjectRef fadepanel;       ///< full-screen fade of the level-16 watch
    bw::ObjectRef suspect_car;     ///< shown by the level-16 watch
    bw::ObjectRef rcc_cam;         ///< carries the ChaseCamera
    bw::ObjectRef refill;          ///< refuel notice, shown for 1 s
    bw::Ref<bw::Path> pathContainer_drop;
    bw::Ref<bw::Path> pathContainer_pick;
    bw::Ref<bw::Image> park_img;  ///< parking indicator, emptied when the bus departs
    bw::Ref<bw::SoundSource> gameplay;
    bw::Ref<bw::Label> challan_txt;  ///< the message label of the pickups
    bw::ObjectRef control_panel;     ///< the on-screen driving controls
    bw::ObjectRef lvl2drop;
    bw::ObjectRef lvl3drop;
    bw::ObjectRef lvl4drop;
    bw::ObjectRef lvl5drop;
    bw::ObjectRef lvl6drop;
    bw::ObjectRef lvl7drop;
    bw::ObjectRef lvl8drop;
    bw::ObjectRef lvl9drop;
    bw::ObjectRef lvl10drop;
    bw::ObjectRef lvl11drop;
    bw::ObjectRef lvl12drop;
    bw::ObjectRef lvl13finish;  ///< level 13 ends at a finish, opened by its pick-up
    bw::ObjectRef lvl14drop;
    bw::ObjectRef lvl15drop;
    bw::ObjectRef lvl16drop;
    bw::ObjectRef lvl17drop;
    bw::ObjectRef lvl18drop;
    bw::ObjectRef lvl19drop;
    bw::ObjectRef lvl20drop;

    // Run-time state, shared with the boarding volume, the pickups and the fire timer.
    bool isstop = false;
    bool ispick = false;  ///< standing in a stop zone; pick-up pending or running
    bool isdrop = false;  ///< standing in a drop zone; drop pending or running
    /// The zone the bus stood in last, or the mine it touched last; set by the bus itself.
    bw::ObjectRef park_collider;
    bool isdoor_close_win = false;  ///< door-close request that completes the level (level 1)
    bool isdoor_close = false;      ///< door-close request that lets the bus depart
    bool is_garage = false;
    bool isfire = false;  ///< the bus fire is called off
    int traffic_violation = 0;

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(bw::Collider& other) override;
    void on_trigger_stay(bw::Collider& other) override;
    void on_collision_enter(const bw::Collision& collision) override;

    /// Delayed call 1 s after a refuel: the notice goes.
    void refill_off();

    /// The boarding routine of a stop or drop zone: opens the door, then plays the level's script.
    bw::Routine bus_door_open();
    /// The door closes after boarding; the bus departs.
    bw::Routine door_close_wait();
    /// The door closes and the level completes.
    bw::Routine door_close_win();
    /// A mine goes off under the bus.
    bw::Routine blast_wait();
    /// The level-16 story after its pick-up: the suspect shows, and unless the level is won first,
    /// gets away and fails it. A routine of its own, so that the bus counts as boarding only while
    /// passengers walk (a red-light penalty meanwhile still lets the bus go).
    bw::Routine suspect_watch();

private:
    // Every frame.
    void open_door();
    void start_close_routine(bool requested, std::string_view routine);

    // Zones and gauges.
    void hold_in_zone(bw::Object& zone, bool& pending);
    void refuel(bw::Object& point);
    void lower_camera();
    void take_traffic_hit(const bw::Collision& collision);

    // The door closing, the part both close routines share; awaited by them, never started by name.
    bw::Routine door_close();

    // Boarding steps.
    void start_waiting_passenger(const bw::ObjectRef& zone, std::size_t index);
    void start_alighting_passenger(const bw::ObjectRef& zone, std::size_t index);
    void hide_passenger(const bw::ObjectRef& zone, std::size_t index);
    void finish_pick(const PickScript& pick);
    void watch_step(WatchStep step);
    bool level_won();

    // The bus.
    void hold(bool held);
    void set_door(bool open);
    void set_bus_child_shown(std::size_t index, bool shown);

    // Scene references.
    GameManager_ZR* game();
    bw::Object* passenger(const bw::ObjectRef& zone, std::size_t index);
    void set_arrow_shown(bw::Object& zone, bool shown);
    int stored_level() const;

    bw::ObjectRef last_hit_by_;    ///< the traffic car of the last hit that cost health
    double last_hit_at_ = -1.0e9;  ///< game seconds of that hit
};

}  // namespace busway
