#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace busway {

/// The garage's camera: it turns slowly around a fixed centre and faster while the player drags
/// the primary pointer, zooming in a little as it does.
class camorbit : public bw::Script<camorbit> {
public:
    static constexpr const char* script_name = "camorbit";
    static void describe(bw::ScriptBuilder<camorbit>& s);

    /// Layout pixels of drag that make one unit of pointer movement, as a mouse axis counts it.
    static constexpr float pixels_per_unit = 10.0f;

    bw::ObjectRef target;            ///< bound: its position becomes the centre of the orbit
    glm::vec3 point{0.0f};           ///< the centre, taken from `target` at start
    float x = 0.0f;                  ///< the current turn, degrees per frame
    float cameraRotateSpeed = 5.0f;  ///< turn speed factor
    bool rotatio = false;            ///< dragging turns the view

    void start() override;
    void update() override;
};

}  // namespace busway
