#pragma once

#include "platform/scene/SceneCatalog.h"

namespace bw {

/// A small scene that exercises the engine end to end: a routine, buttons, a held crate moved by
/// the driving controls (and by its autopilot) into a trigger zone, and crates falling under gravity.
SceneEntry proving_ground_scene();

}  // namespace bw
