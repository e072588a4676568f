#pragma once

#include "platform/core/Component.h"

namespace bw {

/// The lamp a traffic light shows.
enum class LightPhase { red, yellow, green };

/// The phase of a traffic light, for drawing: set by the light's builder and by whatever runs the
/// light's cycle, read by the renderer. Plain data.
class LightState : public Component {
public:
    LightPhase phase = LightPhase::green;  ///< the lit lamp
};

}  // namespace bw
