#pragma once

#include "platform/core/Engine.h"

namespace bw {

/// What the vehicles and the camera of a gameplay scene need from its heads-up display.
struct GameplayHudParts {
    Object* controlpanel = nullptr;  ///< the on-screen driving controls
};

/// Builds the heads-up display, the panels and the sounds of a gameplay scene and binds them to the
/// scene's controller `controller` (a GameManager_ZR), under the names it declares.
GameplayHudParts build_gameplay_hud(Engine& engine, Behaviour& controller, const std::string& briefing);

}  // namespace bw
