/*
 * Shows the fire's progress as a small state machine that update moves forward: waiting,
 * overheating, then burning, or called_off from either of the first two. Burning and called_off
 * are final. It does not drive the fire; it watches the timer's effect child and Player's isfire,
 * and late_update keeps both effects at the bus's engine.
 */
#include "bus/FireWarning.h"

#include "bus/Bus_Fire.h"
#include "bus/Player.h"
#include "platform/core/Engine.h"
#include "platform/render/FireState.h"
#include "play/GameManager_ZR.h"
#include "play/vocabulary/Vocabulary.h"

namespace busway {

namespace {
constexpr std::size_t fire_child = 0;
constexpr std::size_t smoke_child = 1;
/// Where a bus's engine is, in its own space: at the back, under the roof.
constexpr glm::vec3 engine_place{0.0f, 1.6f, -5.2f};
}  // namespace

void FireWarning::describe(bw::ScriptBuilder<FireWarning>& s) {
    s.field("warning", &FireWarning::warning).field("words", &FireWarning::words);
}

void FireWarning::start() { started_at_ = engine().clock().time; }

void FireWarning::update() {
    // The fail panel says why the level was lost; the warning has had its say.
    const GameManager_ZR* gm = linked(&GameManager_ZR::instance);
    // Placed ahead of the early return below, so the notice also goes when the stage is already
    // burning.
    if (gm != nullptr && gm->failpanel.get() != nullptr && gm->failpanel->active_self()) {
        set_shown(&FireWarning::warning, false);
    }
    if (stage_ == Stage::called_off || stage_ == Stage::burning) return;
    // Asked before called_off, so a fire already lit wins if isfire is set in the same frame.
    if (fire_child < object().child_count() && object().child(fire_child).active_self()) {
        stage_ = Stage::burning;
        light(fire_child);
        put_out_smoke();
        warn(burning_text);
        return;
    }
    if (called_off()) {
        // Only overheating has put up a notice and smoke, so a call-off while waiting has nothing
        // to clear.
        if (stage_ == Stage::overheating) {
            set_shown(&FireWarning::warning, false);
            put_out_smoke();
        }
        stage_ = Stage::called_off;
        return;
    }
    const double elapsed = engine().clock().time - started_at_;
    // 180 - 10 puts the warning 170 s after the start.
    if (stage_ == Stage::waiting && elapsed >= Bus_Fire::seconds_to_fire - warning_seconds) {
        stage_ = Stage::overheating;
        if (!light(smoke_child)) log_once(object().path() + " has no smoke; skipped");
        warn(overheating_text);
    }
}

void FireWarning::late_update() {
    if (stage_ == Stage::overheating || stage_ == Stage::burning) put_at_bus();
}

bool FireWarning::called_off() {
    const Player* bus = linked(&Player::instance);
    return bus != nullptr && bus->isfire;
}

void FireWarning::warn(const char* text) {
    if (bw::Label* label = linked(&FireWarning::words)) label->set_text(text);
    set_shown(&FireWarning::warning, true);
}

bool FireWarning::light(std::size_t index) {
    if (index >= object().child_count()) return false;
    bw::Object& effect = object().child(index);
    effect.set_active(true);
    if (auto* fire = effect.get<bw::FireState>()) fire->since = engine().clock().time;
    return true;
}

void FireWarning::put_out_smoke() {
    if (smoke_child < object().child_count()) object().child(smoke_child).set_active(false);
}

void FireWarning::put_at_bus() {
    const bw::Object* bus = engine().find_with_tag(tags::player);
    if (bus == nullptr) return;
    // The offset turns with the bus: for an unrotated bus at (10, 0, 20) the effects go to (10,
    // 1.6, 14.8).
    const glm::vec3 at = bus->position() + bus->rotation() * engine_place;
    for (const std::size_t index : {fire_child, smoke_child}) {
        if (index < object().child_count()) object().child(index).set_position(at);
    }
}

}  // namespace busway
