#include "play/Timmer.h"

#include "platform/core/Engine.h"
#include "platform/time/Clock.h"
#include "play/GameManager_ZR.h"

#include <string>

namespace busway {

void Timmer::describe(bw::ScriptBuilder<Timmer>& s) {
    s.field("countdownText", &Timmer::countdownText)
        .field("failpanel", &Timmer::failpanel)
        .field("controlpanel", &Timmer::controlpanel);
    s.routine("LoseTime", &Timmer::LoseTime);
}

std::string Timmer::display(int seconds) {
    return std::to_string(seconds / 60) + ": " + std::to_string(seconds % 60);
}

void Timmer::start() {
    if (!held_) start_routine("LoseTime");
}

bw::Routine Timmer::LoseTime() {
    // The level starts when its instructions are closed; a player reading them loses no time.
    while (instructions_shown()) co_await bw::next_frame();
    for (;;) {
        co_await bw::wait_for(1.0);
        --timeLeft;
    }
}

bool Timmer::instructions_shown() const {
    const GameManager_ZR* game = GameManager_ZR::instance.get();
    const bw::Object* panel = game != nullptr ? game->instructionpanel.get() : nullptr;
    return panel != nullptr && panel->active_in_hierarchy();
}

void Timmer::hold() {
    held_ = true;
    stop_routine("LoseTime");
}

void Timmer::update() {
    // A result already given must not be overturned by the clock behind its screen, and a level
    // that failed is paused, which would otherwise only stretch the count.
    const GameManager_ZR* game = GameManager_ZR::instance.get();
    if (!held_ && game != nullptr && game->level_decided()) hold();
    if (bw::Label* label = linked(&Timmer::countdownText)) label->set_text(display(timeLeft));
    if (!expired()) return;
    stop_routine("LoseTime");
    set_shown(&Timmer::controlpanel, false);
    set_shown(&Timmer::failpanel, true);
    engine().set_time_scale(bw::Clock::paused_time_scale);
}

}  // namespace busway
