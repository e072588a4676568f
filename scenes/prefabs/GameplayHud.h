#pragma once

#include "platform/core/Engine.h"
#include "scenes/ui/UiLayout.h"

#include <filesystem>
#include <string>

namespace bw {

/// What the vehicles and the camera of a gameplay scene need from its heads-up display.
struct GameplayHudParts {
    Object* controlpanel = nullptr;    ///< the on-screen driving controls
    Object* message = nullptr;         ///< a Label the pickups write into, hidden until they do
    Object* park_img = nullptr;        ///< an Image: the parking indicator
    Object* refill = nullptr;          ///< the refuel notice, hidden
    Object* fadepanel = nullptr;       ///< a full-screen fade, hidden
    Object* gameplay_sound = nullptr;  ///< a SoundSource: the gameplay music, off until a bus departs
    Object* minimap = nullptr;         ///< the widget that shows the minimap camera's picture
};

/// Reads the heads-up display's layout (`assets/ui/GameplayHud.json`) against the scripts it binds
/// and calls, and checks that it holds the widgets the code reaches; throws DataError.
UiLayout load_gameplay_hud(const std::filesystem::path& file);

/// Builds the heads-up display from `layout`, with the panels' sounds and the win camera, binds
/// them to the scene's controller `controller` (a GameManager_ZR) under the names it declares, and
/// shows `briefing` in the instructions.
GameplayHudParts build_gameplay_hud(Engine& engine, const UiLayout& layout, Behaviour& controller,
                                    const std::string& briefing);

/// Adds the reset button to the driving controls, hidden, and binds it to `recovery` (a
/// VehicleRecovery), which shows it while the bus is in trouble; a click puts the bus back on the road.
void add_reset_button(Engine& engine, const GameplayHudParts& hud, Behaviour& recovery);

}  // namespace bw
