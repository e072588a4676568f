#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

namespace busway {

/// Moves its object at a constant world velocity, once a frame: drifting clouds, a boat, a train.
class Movement : public bw::Script<Movement> {
public:
    static constexpr const char* script_name = "Movement";
    static void describe(bw::ScriptBuilder<Movement>&) {}

    glm::vec3 movementVector{0.0f};  ///< world m/s, set by the scene

    /// Moves on by the frame's game time.
    void update() override;
};

}  // namespace busway
