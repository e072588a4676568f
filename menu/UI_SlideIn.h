#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>

namespace busway {

/// The screen edge a panel slides in from.
enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

/// Slides its panel in from one screen edge each time the panel shows, easing toward the rest
/// position by the same share of the remaining distance every frame.
class UI_SlideIn : public bw::Script<UI_SlideIn> {
public:
    static constexpr const char* script_name = "UI_SlideIn";
    static void describe(bw::ScriptBuilder<UI_SlideIn>& s);

    SlideType slideType = SlideType::FromBottom;
    bw::Ref<bw::RectTransform> rectObject;  ///< its own rectangle, found when the object is created
    glm::vec2 anchoredPosition{0.0f};       ///< the rest position, anchored pixels
    glm::vec2 startingPosition{0.0f};       ///< the position being animated, anchored pixels
    float smooth = 0.2f;                    ///< easing factor per frame, 0..1

    void awake() override;
    void on_enable() override;
    void update() override;

    /// Puts the panel one screen beyond its edge and lets it slide back to where it first rested.
    void OpenWindow();
    /// Sends a vertically sliding panel up past the top edge; the object stays active.
    void CloseWindow();

private:
    bw::RectTransform* rect();

    glm::vec2 first_rest_{0.0f};
};

}  // namespace busway
