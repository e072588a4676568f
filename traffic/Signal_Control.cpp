/*
 * Runs a timed penalty as a coroutine that a tagged trigger volume starts. The trigger handler
 * filters by tag and switches the volume off; the routine then steps the display and the body's
 * kinematic flag through small helpers. Before giving anything back it checks for other holders,
 * so of overlapping penalties only the last to end can release the bus.
 */
#include "traffic/Signal_Control.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "play/GameManager_ZR.h"
#include "play/vocabulary/Vocabulary.h"

#include <array>
#include <string_view>

namespace busway {

namespace {
constexpr double controls_go = 0.5;
constexpr double whistle_alone = 1.0;
constexpr double fine_shows = 2.5;
constexpr double before_release = 1.0;

/// The bus's own routines that hold it or its controls: the boarding at a stop or drop zone and the
/// door closing after it, and a mine's blast.
constexpr std::array<std::string_view, 4> holding_routines = {"bus_door_open", "door_close_wait", "door_close_win",
                                                              "blast_wait"};
}  // namespace

void Signal_Control::describe(bw::ScriptBuilder<Signal_Control>& s) {
    s.field("warden_wistle", &Signal_Control::warden_wistle)
        .field("challan_txt", &Signal_Control::challan_txt)
        .field("control_panel", &Signal_Control::control_panel);
    s.routine("warden_wait", &Signal_Control::warden_wait);
}

void Signal_Control::on_trigger_enter(bw::Collider& other) {
    bw::Object& volume = other.object();
    if (!volume.compare_tag(tags::stop) && !volume.compare_tag(tags::signal)) return;
    engine().services().vibrate();
    start_routine("warden_wait");
    volume.set_active(false);
}

bw::Routine Signal_Control::warden_wait() {
    co_await bw::wait_for(controls_go);
    set_shown(&Signal_Control::control_panel, false);
    set_shown(&Signal_Control::warden_wistle, true);
    co_await bw::wait_for(whistle_alone);
    // The freeze comes 1.5 s after the trigger (0.5 + 1.0), so until then the bus can still roll
    // without its controls.
    freeze(true);
    show_fine(true);
    co_await bw::wait_for(fine_shows);
    set_shown(&Signal_Control::warden_wistle, false);
    show_fine(false);
    co_await bw::wait_for(before_release);
    // Leaving here keeps the body kinematic and the panel hidden, for the remaining holder to
    // undo.
    if (!may_release()) co_return;
    freeze(false);
    set_shown(&Signal_Control::control_panel, true);
}

void Signal_Control::freeze(bool held) {
    if (auto* body = object().get<bw::RigidBody>()) body->set_kinematic(held);
    else log_once(object().path() + " has no RigidBody; skipped");
}

void Signal_Control::show_fine(bool shown) {
    if (bw::Label* fine = linked(&Signal_Control::challan_txt)) fine->set_enabled(shown);
}

// With a second volume hit 2 s after the first, the first run gets here at 5 s, counts two and
// gives way; the second, at 7 s, counts one and may release.
bool Signal_Control::may_release() {
    // This run still counts among the running ones.
    if (engine().scheduler().running(*this, "warden_wait") > 1) return false;
    if (const GameManager_ZR* gm = GameManager_ZR::instance.get(); gm != nullptr && gm->level_decided()) return false;
    // The holding routines may run on any behaviour of this object, so each is asked; components
    // that aren't behaviours fail the cast and are skipped.
    for (const auto& component : object().components()) {
        const auto* behaviour = dynamic_cast<const bw::Behaviour*>(component.get());
        if (behaviour == nullptr || behaviour == this) continue;
        for (const std::string_view routine : holding_routines) {
            if (engine().scheduler().running(*behaviour, routine) > 0) return false;
        }
    }
    return true;
}

}  // namespace busway
