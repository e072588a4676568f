#pragma once

#include "platform/ads/AdSdk.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

#include <string>

namespace bw {

class UiMesh;
class UiPainter;
struct UiScale;

/// The ad on screen in a window: a full-screen test card naming the placement over the game, with a
/// countdown, and for an interstitial a close button once it may be closed. While it shows, the
/// player's presses go to it and not to the game below.
class AdOverlay {
public:
    /// The close button, in layout pixels of `layout`: the top-right corner.
    static ScreenRect close_button(const Screen& layout);
    /// The card's words for `ad`: what it is, the placement, and what the countdown is for.
    static std::string caption(const AdOnScreen& ad);
    /// The countdown line: seconds left, or the close hint.
    static std::string countdown(const AdOnScreen& ad);

    /// Draws `ad` over everything else.
    static void draw(const AdOnScreen& ad, const UiScale& scale, UiPainter& painter, UiMesh& mesh);
    /// A press at `at` (layout pixels) on the card: closes an interstitial when it hits the shown
    /// close button. True when the press was on the card, which takes every press while it shows.
    static bool press(AdSdk& ads, const Screen& layout, glm::vec2 at);
};

}  // namespace bw
