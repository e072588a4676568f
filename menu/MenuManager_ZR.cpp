#include "menu/MenuManager_ZR.h"

namespace busway {

void MenuManager_ZR::describe(bw::ScriptBuilder<MenuManager_ZR>& /*s*/) {}

}  // namespace busway
