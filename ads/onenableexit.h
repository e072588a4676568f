#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// On the menu's exit panel: asks for the exit interstitial each time the panel shows.
class onenableexit : public bw::Script<onenableexit> {
public:
    static constexpr const char* script_name = "onenableexit";
    static void describe(bw::ScriptBuilder<onenableexit>& s);

    bool isInterstitial = false;  ///< set in the scene

    void on_enable() override;
};

}  // namespace busway
