#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// On the menu's level panel: asks for the level-selection interstitial each time the panel shows.
class onenableLSelection : public bw::Script<onenableLSelection> {
public:
    static constexpr const char* script_name = "onenableLSelection";
    static void describe(bw::ScriptBuilder<onenableLSelection>& s);

    bool isInterstitial = false;  ///< set in the scene

    void on_enable() override;
};

}  // namespace busway
