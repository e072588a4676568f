#pragma once

#include "platform/core/Component.h"

namespace bw {

/// A fire on an object, for drawing: the smoke of an engine about to catch fire, or the flames of a
/// burning one. Whoever runs the fire says how far it has got and from when; the renderer makes the
/// smoke thicken and the flames grow over game time from then, so a paused game holds them still.
/// Plain data.
class FireState : public Component {
public:
    enum class Stage {
        smouldering,  ///< smoke only
        burning,      ///< flames under thick smoke
    };

    Stage stage = Stage::smouldering;
    double since = 0.0;  ///< game s when the stage began
};

}  // namespace bw
