/*
 * Casts a ray ahead after the frame's updates and switches the sibling mover's two flags by what
 * it meets. The cast must come first, since the decision reads the stored hit.
 */
#include "traffic/StopTraffic.h"

#include "platform/core/Engine.h"
#include "play/vocabulary/Vocabulary.h"
#include "traffic/MySimpleWpSystem.h"

namespace busway {

void StopTraffic::describe(bw::ScriptBuilder<StopTraffic>& s) {
    s.method("StopOtherVehicle", &StopTraffic::StopOtherVehicle);
}

void StopTraffic::late_update() {
    hit = bw::KeptRayHit::of(engine().physics().raycast(object().position(), object().forward(), dist));
    StopOtherVehicle();
}

void StopTraffic::StopOtherVehicle() {
    MySimpleWpSystem* mover = mover_.get();
    if (mover == nullptr) {
        mover = object().get<MySimpleWpSystem>();
        mover_ = mover;
    }
    if (mover == nullptr) {
        log_once(object().path() + " has no MySimpleWpSystem; skipped");
        return;
    }
    const bw::Object* ahead = hit.hit() ? hit.body_object.get() : nullptr;
    if (ahead != nullptr && (ahead->compare_tag(tags::player) || ahead->compare_tag(tags::green))) {
        if (mover->isMoving) {
            mover->isMoving = false;
            mover->hasTires = false;
        }
        return;
    }
    // Both flags are set again on every call that finds no bus ahead, so another script's halt
    // lasts only if written after this one.
    mover->hasTires = true;
    mover->isMoving = true;
}

}  // namespace busway
