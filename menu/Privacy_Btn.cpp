/*
 * Binds a menu button to opening the page whose address the "privacy_url" setting holds.
 */
#include "menu/Privacy_Btn.h"

#include "platform/core/Engine.h"

namespace busway {

void Privacy_Btn::describe(bw::ScriptBuilder<Privacy_Btn>& s) { s.method("ONPrivacy_Btn", &Privacy_Btn::ONPrivacy_Btn); }

void Privacy_Btn::ONPrivacy_Btn() { engine().services().open_url(engine().settings().text("privacy_url")); }

}  // namespace busway
