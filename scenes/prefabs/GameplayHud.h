#pragma once

#include "platform/core/Engine.h"

namespace bw {

/// What the vehicles and the camera of a gameplay scene need from its heads-up display.
struct GameplayHudParts {
    Object* controlpanel = nullptr;  ///< the on-screen driving controls
    Object* message = nullptr;       ///< a Label the pickups write into, hidden until they do
    Object* park_img = nullptr;      ///< an Image: the parking indicator
    Object* refill = nullptr;        ///< the refuel notice, hidden
    Object* fadepanel = nullptr;     ///< a full-screen fade, hidden
    Object* gameplay_sound = nullptr;  ///< a SoundSource: the gameplay music, off until a bus departs
    Object* minimap = nullptr;         ///< the widget that shows the minimap camera's picture
};

/// Builds the heads-up display, the panels and the sounds of a gameplay scene and binds them to the
/// scene's controller `controller` (a GameManager_ZR), under the names it declares.
GameplayHudParts build_gameplay_hud(Engine& engine, Behaviour& controller, const std::string& briefing);

/// Adds the reset button to the driving controls, hidden, and binds it to `recovery` (a
/// VehicleRecovery), which shows it while the bus is in trouble; a click puts the bus back on the road.
void add_reset_button(Engine& engine, const GameplayHudParts& hud, Behaviour& recovery);

}  // namespace bw
