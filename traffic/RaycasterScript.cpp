#include "traffic/RaycasterScript.h"

#include "platform/core/Engine.h"
#include "play/vocabulary/Vocabulary.h"

namespace busway {

void RaycasterScript::describe(bw::ScriptBuilder<RaycasterScript>& s) {
    s.field("lightpanel", &RaycasterScript::lightpanel)
        .field("red", &RaycasterScript::red)
        .field("yellow", &RaycasterScript::yellow)
        .field("green", &RaycasterScript::green);
}

void RaycasterScript::update() {
    hit = bw::KeptRayHit::of(engine().physics().raycast(object().position(), object().forward(), raycastlength));
    // The phase is read from the collider's own object, so a phase collider under an untagged post
    // still shows its phase. Both of the indicator's looks at the road ahead would see the same scene
    // within the frame, so one cast serves the lamps and the panel.
    const bw::Object* seen = hit.hit() ? hit.object.get() : nullptr;
    if (seen == nullptr) {
        set_shown(&RaycasterScript::lightpanel, false);
        return;
    }
    if (seen->compare_tag(tags::red)) {
        set_shown(&RaycasterScript::lightpanel, true);
        light(true, false, false);
    } else if (seen->compare_tag(tags::green)) {
        set_shown(&RaycasterScript::lightpanel, true);
        light(false, false, true);
    } else if (seen->compare_tag(tags::yellow)) {
        set_shown(&RaycasterScript::lightpanel, true);
        light(false, true, false);
    } else {
        light(false, false, false);
        if (seen->compare_tag(tags::untagged)) set_shown(&RaycasterScript::lightpanel, false);
    }
}

void RaycasterScript::light(bool red_on, bool yellow_on, bool green_on) {
    set_shown(&RaycasterScript::red, red_on);
    set_shown(&RaycasterScript::yellow, yellow_on);
    set_shown(&RaycasterScript::green, green_on);
}

}  // namespace busway
