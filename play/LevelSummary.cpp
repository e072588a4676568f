#include "play/LevelSummary.h"

#include "platform/core/Engine.h"
#include "play/GameManager_ZR.h"
#include "play/vocabulary/Vocabulary.h"

#include <cmath>
#include <cstdio>

namespace busway {

void LevelSummary::describe(bw::ScriptBuilder<LevelSummary>& s) {
    s.field("drive_time", &LevelSummary::drive_time)
        .field("passengers", &LevelSummary::passengers)
        .field("fines", &LevelSummary::fines)
        .field("coins", &LevelSummary::coins)
        .field("gifts", &LevelSummary::gifts);
}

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

void LevelSummary::late_update() {
    if (const GameManager_ZR* gm = linked(&GameManager_ZR::instance)) count_fines(*gm);
}

void LevelSummary::count_fines(const GameManager_ZR& gm) {
    // The controller holds `chek_speed` for as long as a fine keeps it from charging another, so
    // each time it rises one fine was charged. The delayed call that lowers it runs after the
    // updates, and the controller's next update may raise it again before this script's update
    // would look; late in the frame each change has been seen.
    if (gm.chek_speed && !fine_running_) figures.fines_paid = saturating_add(figures.fines_paid, GameManager_ZR::speed_fine);
    fine_running_ = gm.chek_speed;
}

void LevelSummary::show_figures(GameManager_ZR& gm) {
    shown_ = true;
    show(&LevelSummary::drive_time, clock_text(driven_seconds_));
    show(&LevelSummary::passengers, std::to_string(figures.carried));
    show(&LevelSummary::fines, "$" + std::to_string(figures.fines_paid));
    show(&LevelSummary::coins, std::to_string(figures.coins));
    show(&LevelSummary::gifts, std::to_string(figures.gifts));
    gm.set_shown(&GameManager_ZR::cross_w, false);
}

void LevelSummary::show(bw::Ref<bw::Label> LevelSummary::*label, const std::string& text) {
    if (bw::Label* shown = linked(label)) shown->set_text(text);
}

std::string LevelSummary::clock_text(double seconds) {
    const long whole = std::isfinite(seconds) && seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace busway
