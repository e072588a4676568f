/*
 * Toggles a lamp every half second in an endless routine and logs when its handlers are called;
 * `start` finds the routine by the name `describe` registers, so the two strings must match.
 */
#include "proving/Beacon.h"

#include "platform/core/Engine.h"

namespace bw {

void Beacon::describe(ScriptBuilder<Beacon>& s) {
    s.field("lamp", &Beacon::lamp)
        .method("OnPing", &Beacon::OnPing)
        .method("OnDraw", &Beacon::OnDraw)
        .routine("blink", &Beacon::blink);
}

void Beacon::start() { start_routine("blink"); }

void Beacon::OnPing() { engine().log("ping"); }

void Beacon::OnDraw(int count) {
    for (int i = 0; i < count; ++i) engine().log("draw " + std::to_string(engine().random().random_int(4999, 25001)));
}

Routine Beacon::blink() {
    for (;;) {
        // Waiting first leaves the lamp in its initial state for the first half second.
        co_await wait_for(0.5);
        lamp->set_active(!lamp->active_self());
    }
}

}  // namespace bw
