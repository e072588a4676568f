#pragma once

#include "platform/core/Component.h"

namespace bw {

/// The time of day a level is played at.
enum class TimeOfDay { morning, noon, dusk, night };

/// The sky a level is played under, for drawing and for its sounds: set by the scene's builder on
/// each level's root, read by the renderer from the level that is active (none active: noon, dry).
/// Plain data.
class SkyState : public Component {
public:
    TimeOfDay time = TimeOfDay::noon;
    bool rain = false;
    /// Headlights, tail lights, street lamps and windows are lit (at dusk and at night).
    bool lights_on = false;
};

}  // namespace bw
