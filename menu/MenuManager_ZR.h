#pragma once

#include "platform/core/Behaviour.h"

namespace busway {

/// The controller of the main menu. Its two statics outlive every scene, so a gameplay scene can
/// tell the menu it loads how the level ended.
class MenuManager_ZR : public bw::Script<MenuManager_ZR> {
public:
    static constexpr const char* script_name = "MenuManager_ZR";
    static void describe(bw::ScriptBuilder<MenuManager_ZR>& s);

    /// 1 opens the menu on its level panel (set by the gameplay scene's next button).
    static inline int next = 0;
    /// A level was just completed.
    static inline bool is_lvl_win = false;
};

}  // namespace busway
