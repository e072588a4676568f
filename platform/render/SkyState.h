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
    TimeOfDay time = TimeOfDay::noon;  ///< where the sun (or the moon) stands and how it lights
    bool rain = false;                 ///< wet roads, falling rain, its hiss and the wipers
    /// Headlights, tail lights, street lamps and windows are lit (at dusk and at night).
    bool lights_on = false;
};

}  // namespace bw
