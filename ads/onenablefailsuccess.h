#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// On a gameplay panel: the fail and complete panels ask for the fail/success interstitial, the pause panel (with `isInterstitial` clear) for the pause one.
class onenablefailsuccess : public bw::Script<onenablefailsuccess> {
public:
    static constexpr const char* script_name = "onenablefailsuccess";
    static void describe(bw::ScriptBuilder<onenablefailsuccess>& s);

    bool isInterstitial = false;  ///< set in the scene

    void on_enable() override;
};

}  // namespace busway
