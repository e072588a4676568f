/*
 * Moves a controller's focus between on-screen buttons and presses the focused one. Candidates are
 * collected afresh from the scene tree on each move, and the focus is checked again whenever it is
 * read or pressed, since a panel may have covered it in the meantime.
 */
#include "app/window/GamepadFocus.h"

#include "app/window/PointerRouter.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <limits>

namespace bw {

namespace {
glm::vec2 centre_of(const Button& button) { return button.object().get<RectTransform>()->screen_rect().centre(); }

/// A finger at the button's middle would press it: no panel or dim drawn over it is in the way.
bool reachable(const Button& button) {
    return button.usable() && PointerRouter::hit(button.engine(), centre_of(button)).button == &button;
}

void gather(const Object& object, std::vector<Button*>& out) {
    // An inactive object ends the walk here, leaving out its whole subtree.
    if (!object.active_in_hierarchy()) return;
    auto* button = object.get<Button>();
    // The RectTransform test must come before `reachable`, which reads the button's rectangle
    // through it.
    if (button != nullptr && !button->on_click().empty() && object.get<RectTransform>() != nullptr &&
        reachable(*button)) {
        out.push_back(button);
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) gather(object.child(i), out);
}
}  // namespace

std::vector<Button*> GamepadFocus::candidates(const Engine& engine) {
    std::vector<Button*> out;
    for (const auto& root : engine.roots()) gather(*root, out);
    return out;
}

void GamepadFocus::move(Engine& engine, glm::vec2 direction) {
    const std::vector<Button*> choices = candidates(engine);
    const Button* current = focus_.get();
    const bool from_current = current != nullptr && reachable(*current);
    // Without a reachable current button the search starts at the screen's middle, and `direction`
    // plays no part in the score.
    const glm::vec2 from = from_current ? centre_of(*current)
                                        : glm::vec2(engine.screen().width, engine.screen().height) * 0.5f;
    float best_score = std::numeric_limits<float>::max();
    Button* best = nullptr;
    for (Button* choice : choices) {
        if (choice == current) continue;
        const glm::vec2 delta = centre_of(*choice) - from;
        const float distance = glm::length(delta);
        float score = distance;
        if (from_current) {
            // A button centred on the current one has no direction, and dividing by its distance
            // would spoil the dot product.
            if (distance < 1e-3f) continue;
            // `along` is the cosine of the angle off the wanted direction, so `direction` must not
            // be zero. Anything at 0.1 or less, about 84 degrees or more to the side, is dropped.
            const float along = glm::dot(delta / distance, glm::normalize(direction));
            if (along <= 0.1f) continue;
            // Straying sideways makes a button count as farther, up to nearly three times. One 100
            // away straight ahead scores 100, while one 80 away at 60 degrees scores 80 * (1 + 2 *
            // 0.5) = 160 and loses.
            score = distance * (1.0f + 2.0f * (1.0f - along));
        }
        // The strict comparison lets the earlier button in tree order win a tie.
        if (score < best_score) {
            best_score = score;
            best = choice;
        }
    }
    // When nothing lies that way, the focus stays where it was.
    if (best != nullptr) focus_ = best;
}

bool GamepadFocus::press() {
    Button* button = focus_.get();
    return button != nullptr && reachable(*button) && button->press();
}

Id GamepadFocus::focused() const {
    const Button* button = focus_.get();
    return button != nullptr && reachable(*button) ? button->id() : Id{};
}

}  // namespace bw
