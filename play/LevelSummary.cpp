#include "play/LevelSummary.h"

#include "platform/core/Engine.h"
#include "play/GameManager_ZR.h"

#include <cmath>
#include <cstdio>

namespace busway {

void LevelSummary::describe(bw::ScriptBuilder<LevelSummary>& s) { s.field("drive_time", &LevelSummary::drive_time); }

void LevelSummary::update() {
    GameManager_ZR* gm = linked(&GameManager_ZR::instance);
    if (gm == nullptr) return;
    const bw::Object* panel = gm->completepanel.get();
    if (!shown_ && panel != nullptr && panel->active_self()) show_figures(*gm);
    // The clock starts when the controls first show (past the instructions or the countdown) and
    // runs through the stops, where the controls hide while passengers board.
    const bw::Object* controls = gm->controlpanel.get();
    if (controls != nullptr && controls->active_self()) driving_ = true;
    if (driving_ && !gm->iscomp) driven_seconds_ += engine().clock().delta_time;
}

void LevelSummary::show_figures(GameManager_ZR& gm) {
    shown_ = true;
    if (bw::Label* label = linked(&LevelSummary::drive_time)) label->set_text(clock_text(driven_seconds_));
    gm.set_shown(&GameManager_ZR::cross_w, false);
}

std::string LevelSummary::clock_text(double seconds) {
    const long whole = std::isfinite(seconds) && seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace busway
