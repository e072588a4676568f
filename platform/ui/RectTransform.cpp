/*
 * Works out a widget's rectangle by recursion: `screen_rect` asks `parent_rect`, which calls
 * `screen_rect` on the nearest ancestor that has one, and so on up to the screen. Nothing is
 * cached, so a moved ancestor or resized screen shows at the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"

namespace bw {

void RectTransform::set_anchors(glm::vec2 min, glm::vec2 max) {
    anchor_min_ = min;
    anchor_max_ = max;
}

ScreenRect RectTransform::screen_rect() const {
    const ScreenRect parent = parent_rect();
    const glm::vec2 anchor_low = parent.min + anchor_min_ * parent.size;
    const glm::vec2 anchor_span = (anchor_max_ - anchor_min_) * parent.size;
    const glm::vec2 size = glm::max(anchor_span + size_, glm::vec2(0.0f));
    // Across a parent 1280 wide at 0, anchors 0 and 1, size -40, pivot 0.5 and no offset give a
    // width of 1240, a pivot at 640 and a left edge at 20.
    const glm::vec2 pivot_point = anchor_low + anchor_span * pivot_ + anchored_position_;
    return {pivot_point - pivot_ * size, size};
}

ScreenRect RectTransform::parent_rect() const {
    for (const Object* at = object().parent(); at != nullptr; at = at->parent()) {
        if (const auto* rect = at->get<RectTransform>()) return rect->screen_rect();
    }
    const Screen& screen = engine().screen();
    return {glm::vec2(0.0f), glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height))};
}

}  // namespace bw
