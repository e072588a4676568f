/*
 * Turns pointer presses into button, slider and edge-look actions. down() asks hit() what lies
 * under the point and stores the outcome in held_ by pointer id; move() and up() then act on that
 * entry, not on whatever is under the pointer by then. Widgets are kept as Ref handles and fetched
 * again before use, because a handler can destroy them between events.
 */
#include "app/window/PointerRouter.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace bw {

namespace {
constexpr float edge_share = 0.06f;  ///< of the screen's width on each side that looks aside
constexpr float visible_alpha = 0.02f;

// Walks the tree depth first and overwrites `hit` on each match, so the last match, drawn on top,
// wins. Children are searched even when the point is outside their parent's rectangle; an inactive
// object cuts off its whole subtree.
void search(const Object& object, glm::vec2 point, UiHit& hit) {
    if (!object.active_in_hierarchy()) return;
    const auto* rect = object.get<RectTransform>();
    if (rect != nullptr && rect->screen_rect().contains(point)) {
        const auto* image = object.get<Image>();
        if (auto* button = object.get<Button>(); button != nullptr && button->enabled()) {
            hit = UiHit{button, nullptr, false};
        } else if (auto* slider = object.get<Slider>(); slider != nullptr && slider->enabled()) {
            hit = UiHit{nullptr, slider, false};
        } else if (image != nullptr && image->enabled() && image->colour().a > visible_alpha) {
            hit = UiHit{nullptr, nullptr, true};
        }
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) search(object.child(i), point, hit);
}
}  // namespace

UiHit PointerRouter::hit(const Engine& engine, glm::vec2 point) {
    UiHit hit;
    for (const Object* root : Canvas::drawing_order(engine)) search(*root, point, hit);
    return hit;
}

void PointerRouter::drag(Slider& slider, glm::vec2 point) {
    const auto* rect = slider.object().get<RectTransform>();
    if (rect == nullptr) return;
    const ScreenRect area = rect->screen_rect();
    // A slider from 0 to 10 on an area starting at x 100 and 200 wide gets 5 at x 150 + 50; points
    // beyond the ends clamp, and a zero width gives the minimum.
    const float at = area.size.x > 0.0f ? glm::clamp((point.x - area.min.x) / area.size.x, 0.0f, 1.0f) : 0.0f;
    slider.set_value(slider.min() + at * (slider.max() - slider.min()));
}

void PointerRouter::down(Engine& engine, std::int64_t pointer, glm::vec2 point) {
    const UiHit under = hit(engine, point);
    Held held;
    if (under.button != nullptr) {
        if (under.button->usable()) {
            held.button = under.button;
            under.button->pointer_down();
        }
    } else if (under.slider != nullptr) {
        held.slider = under.slider;
        drag(*under.slider, point);
    } else if (!under.blocked) {
        const float width = static_cast<float>(engine.screen().width);
        // On a screen 1000 wide, x below 60 looks left and x above 940 looks right. The side is
        // fixed here; later moves do not change it.
        if (point.x < width * edge_share) held.edge = -1;
        else if (point.x > width * (1.0f - edge_share)) held.edge = 1;
    }
    held_[pointer] = held;
}

void PointerRouter::move(std::int64_t pointer, glm::vec2 point) {
    const auto found = held_.find(pointer);
    if (found == held_.end()) return;
    if (Slider* slider = found->second.slider.get()) drag(*slider, point);
}

void PointerRouter::up(std::int64_t pointer, glm::vec2 point) {
    const auto found = held_.find(pointer);
    if (found == held_.end()) return;
    // Copied and erased before any handler runs, so the entry is already gone if a handler leads
    // back into this router.
    const Held held = found->second;
    held_.erase(found);
    Button* button = held.button.get();
    if (button == nullptr) return;
    button->pointer_up();
    // The handler may have hidden or destroyed the button; the handle notices.
    button = held.button.get();
    if (button == nullptr) return;
    const auto* rect = button->object().get<RectTransform>();
    if (rect != nullptr && rect->screen_rect().contains(point)) button->click();
}

void PointerRouter::release_all() {
    // Emptying held_ first means a later up() for these pointers finds nothing and cannot click.
    const std::map<std::int64_t, Held> held = std::exchange(held_, {});
    for (const auto& [pointer, entry] : held) {
        if (Button* button = entry.button.get()) button->pointer_up();
    }
}

std::vector<Id> PointerRouter::pressed() const {
    std::vector<Id> ids;
    for (const auto& [pointer, held] : held_) {
        if (const Button* button = held.button.get()) ids.push_back(button->id());
    }
    return ids;
}

int PointerRouter::edge_look() const {
    // With pointers at both edges, the lowest pointer id decides.
    for (const auto& [pointer, held] : held_) {
        if (held.edge != 0) return held.edge;
    }
    return 0;
}

}  // namespace bw
