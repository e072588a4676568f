/*
 * Raises the saved open index when a higher one was requested, then opens level buttons from the
 * start of the row.
 */
#include "menu/unlock.h"

#include "menu/LevelButton.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"

namespace busway {

void unlock::describe(bw::ScriptBuilder<unlock>& s) { s.field("Locks", &unlock::Locks).instance(&u_inst); }

void unlock::awake() { u_inst = bw::Ref<unlock>(this); }

void unlock::start() {
    bw::Store& store = engine().store();
    if (store.get_int(keys::unlock_status) < store.get_int(keys::unlock)) {
        store.set_int(keys::unlock_status, store.get_int(keys::unlock));
    }
    // The bound is inclusive: a status of 2 opens indexes 0, 1 and 2. Comparing as signed numbers
    // makes a negative status open nothing.
    for (std::size_t i = 0; i < Locks.size() && static_cast<long long>(i) <= store.get_int(keys::unlock_status); ++i) {
        bw::Object* button = linked(&unlock::Locks, i);
        if (button != nullptr && !open_level_button(*button)) {
            log_once("unlock.Locks[" + std::to_string(i) + "] has no button with a lock child; skipped");
        }
    }
}

}  // namespace busway
