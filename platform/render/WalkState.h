#pragma once

#include "platform/core/Component.h"

namespace bw {

/// Whether a figure is walking, for drawing its stride: written by whatever moves it (a path
/// follower while it walks), read by the renderer. Plain data.
class WalkState : public Component {
public:
    bool walking = false;  ///< true while the figure is moved along on foot
};

}  // namespace bw
