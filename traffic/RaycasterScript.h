#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/KeptRayHit.h"

namespace busway {

/// The traffic-light indicator of the player's bus: each frame a ray straight ahead of its object
/// (a probe at the bus's nose) reads the tag of what it meets and lights the matching lamp of
/// `lightpanel` on the heads-up display. A light phase ("red", "yellow", "green") shows the panel with
/// that lamp alone; another tag darkens the lamps; an untagged object also hides the panel; open road
/// hides the panel and leaves the lamps as they were.
class RaycasterScript : public bw::Script<RaycasterScript> {
public:
    static constexpr const char* script_name = "RaycasterScript";
    static void describe(bw::ScriptBuilder<RaycasterScript>& s);

    float raycastlength = 0.0f;  ///< m, the look-ahead; set per scene
    bw::KeptRayHit hit;          ///< the latest look-ahead cast
    bw::ObjectRef lightpanel;  ///< the indicator on the display
    bw::ObjectRef red;         ///< its lamps, each shown while lit
    bw::ObjectRef yellow;      ///< yellow lamp
    bw::ObjectRef green;       ///< green lamp

    /// Looks ahead and sets the lamps.
    void update() override;

private:
    void light(bool red_on, bool yellow_on, bool green_on);
};

}  // namespace busway
