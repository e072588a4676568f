#pragma once

#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <string>

namespace busway {

/// A passenger's height, in metres; the figure's origin is halfway up.
inline constexpr float passenger_height = 1.7f;

/// Builds a passenger figure under `parent` at `local_position` (its feet on the ground when the
/// parent stands on it): tag "passenger", an Animator ("iswalk" false), a disabled PathFollower, and a
/// kinematic RigidBody with a capsule Collider so that the bus's boarding volume sees it.
bw::Object& build_passenger(bw::Engine& engine, bw::Object& parent, const std::string& name, glm::vec3 local_position,
                            glm::vec4 colour);

}  // namespace busway
