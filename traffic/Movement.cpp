/*
 * Shifts its object along one fixed vector, scaled by the frame's delta time.
 */
#include "traffic/Movement.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace busway {

void Movement::update() {
    object().set_position(object().position() + movementVector * static_cast<float>(engine().clock().delta_time));
}

}  // namespace busway
