/*
 * Eases a panel toward a goal by moving one animated point, startingPosition, a share of the way
 * to anchoredPosition each frame. OpenWindow and CloseWindow set these up, and update does the
 * travelling on the axis that slideType names. awake has to run before the first OpenWindow, since
 * it records the rest position that OpenWindow restores.
 */
#include "menu/UI_SlideIn.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace busway {

namespace {
constexpr float closed_height = 1.25f;
}  // namespace

void UI_SlideIn::describe(bw::ScriptBuilder<UI_SlideIn>& s) {
    s.method("OpenWindow", &UI_SlideIn::OpenWindow).method("CloseWindow", &UI_SlideIn::CloseWindow);
}

void UI_SlideIn::awake() {
    if (auto* own = object().get<bw::RectTransform>()) rectObject = bw::Ref<bw::RectTransform>(own);
    bw::RectTransform* r = rect();
    if (r == nullptr) return;
    anchoredPosition = r->anchored_position();
    startingPosition = anchoredPosition;
    first_rest_ = anchoredPosition;
}

void UI_SlideIn::on_enable() { OpenWindow(); }

bw::RectTransform* UI_SlideIn::rect() {
    bw::RectTransform* r = rectObject.get();
    if (r == nullptr) log_once("UI_SlideIn on " + object().path() + " has no rectangle; it does not slide");
    return r;
}

void UI_SlideIn::OpenWindow() {
    bw::RectTransform* r = rect();
    if (r == nullptr) return;
    // A panel closed earlier comes back to where it first rested, not to its closed place.
    anchoredPosition = first_rest_;
    const glm::vec2 screen(static_cast<float>(engine().screen().width), static_cast<float>(engine().screen().height));
    switch (slideType) {
        case SlideType::FromBottom: startingPosition.y -= screen.y; break;
        case SlideType::FromTop: startingPosition.y += screen.y; break;
        case SlideType::FromLeft: startingPosition.x -= screen.x; break;
        case SlideType::FromRight: startingPosition.x += screen.x; break;
    }
    r->set_anchored_position(startingPosition);
}

void UI_SlideIn::update() {
    bw::RectTransform* r = rect();
    if (r == nullptr) return;
    const float c = std::clamp(smooth, 0.0f, 1.0f);
    // The smoothstep curve turns the clamped factor into the share covered each frame: 0.2 becomes
    // 3 * 0.04 - 2 * 0.008 = 0.104, so a panel 1000 pixels away is 896 away after one frame. A
    // factor of 0 leaves it still and 1 lands at once.
    const float s = 3.0f * c * c - 2.0f * c * c * c;
    switch (slideType) {
        case SlideType::FromLeft:
        case SlideType::FromRight: startingPosition.x += (anchoredPosition.x - startingPosition.x) * s; break;
        case SlideType::FromBottom:
        case SlideType::FromTop: startingPosition.y += (anchoredPosition.y - startingPosition.y) * s; break;
    }
    r->set_anchored_position(startingPosition);
}

// Only the goal changes here, and update carries a vertical panel there: on a screen 1080 high it
// eases toward y = 1350.
void UI_SlideIn::CloseWindow() { anchoredPosition.y = closed_height * static_cast<float>(engine().screen().height); }

}  // namespace busway
