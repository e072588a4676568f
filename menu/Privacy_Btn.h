#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// A button's script that opens the privacy policy page.
class Privacy_Btn : public bw::Script<Privacy_Btn> {
public:
    static constexpr const char* script_name = "Privacy_Btn";
    static void describe(bw::ScriptBuilder<Privacy_Btn>& s);

    /// Opens the "privacy_url" setting's page (http or https only, as every web page the game opens).
    void ONPrivacy_Btn();
};

}  // namespace busway
