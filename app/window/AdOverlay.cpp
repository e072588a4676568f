/*
 * Draws a full-window card for the ad on screen and decides what a press on it does. Both halves
 * take the close button's place from one function in layout pixels: drawing converts it to window
 * pixels, while a press is tested against it as it is. No state is kept here, so the caption,
 * countdown and button follow from the ad passed in or read from the SDK.
 */
#include "app/window/AdOverlay.h"

#include "app/render/UiMesh.h"
#include "app/render/UiPainter.h"
#include "app/render/UiScale.h"

#include <cmath>

namespace bw {

namespace {

constexpr glm::vec4 card_colour{0.10f, 0.12f, 0.20f, 1.0f};
constexpr glm::vec4 frame_colour{0.85f, 0.62f, 0.10f, 1.0f};
constexpr glm::vec4 text_colour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 close_colour{0.80f, 0.20f, 0.12f, 0.95f};

// Rounds up, so 4.2 seconds left reads as 5 and 0 appears only once the full length has been
// shown. An ad shown for longer than its length stays at 0.
int seconds_left(const AdOnScreen& ad) {
    return static_cast<int>(std::ceil(std::max(0.0, ad.length_seconds - ad.shown_seconds)));
}

}  // namespace

ScreenRect AdOverlay::close_button(const Screen& layout) {
    const glm::vec2 size{170.0f, 60.0f};
    // With y up, the far corner less the size and a 24 pixel margin gives the rectangle's lower
    // corner: a 1280 by 720 layout puts it at (1086, 636).
    return {glm::vec2(static_cast<float>(layout.width), static_cast<float>(layout.height)) - size - glm::vec2(24.0f),
            size};
}

std::string AdOverlay::caption(const AdOnScreen& ad) {
    return std::string(ad.kind == AdKind::rewarded ? "REWARDED VIDEO" : "INTERSTITIAL") + " - test ad - " + ad.placement;
}

std::string AdOverlay::countdown(const AdOnScreen& ad) {
    // Tested before `closable`, so a rewarded ad keeps its reward wording whatever that flag says.
    if (ad.kind == AdKind::rewarded) return "Reward in " + std::to_string(seconds_left(ad)) + " s";
    if (ad.closable) return "You may close the ad";
    return "Close in " + std::to_string(seconds_left(ad)) + " s";
}

void AdOverlay::draw(const AdOnScreen& ad, const UiScale& scale, UiPainter& painter, UiMesh& mesh) {
    const float f = scale.factor;
    const glm::vec2 window(scale.window);
    mesh.box({{0.0f, 0.0f}, window}, card_colour, 0.0f);
    const ScreenRect frame{window * 0.15f, window * 0.7f};
    mesh.ring(frame, frame_colour, 16.0f * f);
    painter.text(mesh, "AD", {frame.min + glm::vec2(0.0f, frame.size.y * 0.55f), {frame.size.x, frame.size.y * 0.3f}},
                 frame_colour, static_cast<int>(120.0f * f));
    painter.text(mesh, caption(ad), {frame.min + glm::vec2(0.0f, frame.size.y * 0.35f), {frame.size.x, 48.0f * f}},
                 text_colour, static_cast<int>(30.0f * f));
    painter.text(mesh, countdown(ad), {frame.min + glm::vec2(0.0f, frame.size.y * 0.15f), {frame.size.x, 40.0f * f}},
                 text_colour, static_cast<int>(26.0f * f));
    if (ad.kind == AdKind::interstitial && ad.closable) {
        const ScreenRect close = scale.to_window(close_button(scale.layout));
        mesh.box(close, close_colour, 10.0f * f);
        painter.text(mesh, "CLOSE  X", close, text_colour, static_cast<int>(26.0f * f));
    }
}

bool AdOverlay::press(AdSdk& ads, const Screen& layout, glm::vec2 at) {
    const std::optional<AdOnScreen> ad = ads.on_screen();
    // With no ad showing, the press is left for the caller to pass on.
    if (!ad) return false;
    if (ad->closable && close_button(layout).contains(at)) ads.close_on_screen();
    return true;
}

}  // namespace bw
