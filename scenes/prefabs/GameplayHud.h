#pragma once

#include "platform/core/Engine.h"
#include "scenes/ui/UiLayout.h"

#include <filesystem>
#include <string>
#include <vector>

namespace busway {

/// What the vehicles and the camera of a gameplay scene need from its heads-up display.
struct GameplayHudParts {
    bw::Object* controlpanel = nullptr;    ///< the on-screen driving controls
    bw::Object* message = nullptr;         ///< a Label the pickups write into, hidden until they do
    bw::Object* park_img = nullptr;        ///< an Image: the parking indicator
    bw::Object* refill = nullptr;          ///< the refuel notice, hidden
    bw::Object* fadepanel = nullptr;       ///< a full-screen fade, hidden
    bw::Object* gameplay_sound = nullptr;  ///< a SoundSource: the gameplay music, off until a bus departs
    bw::Object* minimap = nullptr;         ///< the widget that shows the minimap camera's picture
    bw::Object* fire_warning = nullptr;    ///< the bus fire's warning, hidden
    bw::Object* fire_words = nullptr;      ///< a Label in it: what the warning says
    bw::Object* lightpanel = nullptr;      ///< the traffic-light indicator, hidden
    bw::Object* red_lamp = nullptr;        ///< the indicator's lamps, each shown while lit
    bw::Object* yellow_lamp = nullptr;
    bw::Object* green_lamp = nullptr;
    bw::Object* warden_whistle = nullptr;  ///< the warden and his whistle's sound, hidden
    bw::Object* fine = nullptr;            ///< a Label whose component is off until a fine shows
    bw::Object* clock = nullptr;           ///< a Label: a timed level's clock; empty in other levels
};

/// Reads the heads-up display's layout (`assets/ui/GameplayHud.json`) against the scripts it binds
/// and calls, and checks that it holds the widgets the code reaches; throws DataError.
UiLayout load_gameplay_hud(const std::filesystem::path& file);

/// Builds the heads-up display from `layout`, with the panels' sounds and the win camera, binds
/// them to the scene's controller `controller` (a GameManager_ZR) under the names it declares, and
/// types the stored level's text of `briefings` (one per level) into the instructions as they show.
GameplayHudParts build_gameplay_hud(bw::Engine& engine, const UiLayout& layout, bw::Behaviour& controller,
                                    const std::vector<std::string>& briefings);

/// Adds the reset button to the driving controls, hidden, and binds it to `recovery` (a
/// VehicleRecovery), which shows it while the bus is in trouble; a click puts the bus back on the road.
void add_reset_button(bw::Engine& engine, const GameplayHudParts& hud, bw::Behaviour& recovery);

}  // namespace busway
