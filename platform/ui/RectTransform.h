#pragma once

#include "platform/core/Component.h"
#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

namespace bw {

/// Where a widget sits on the screen, relative to the nearest ancestor with a RectTransform (or to
/// the whole screen). Anchors are fractions (0..1) of that parent rectangle; when both anchors of an
/// axis meet the widget keeps a fixed size, when they differ it stretches with the parent, so a
/// layout holds at any screen size. Pixels, origin bottom-left, y up.
class RectTransform : public Component {
public:
    /// The anchors' corners in the parent rectangle, as fractions; (0,0) bottom-left, (1,1) top-right.
    glm::vec2 anchor_min() const { return anchor_min_; }
    glm::vec2 anchor_max() const { return anchor_max_; }
    /// Sets both anchors; give the same point twice for a fixed-size widget.
    void set_anchors(glm::vec2 min, glm::vec2 max);

    /// The widget's own point that the position refers to, as a fraction of its size.
    glm::vec2 pivot() const { return pivot_; }
    void set_pivot(glm::vec2 pivot) { pivot_ = pivot; }

    /// Pixels from the anchors' reference point (between the anchors, at the pivot's fraction) to
    /// the pivot.
    glm::vec2 anchored_position() const { return anchored_position_; }
    void set_anchored_position(glm::vec2 position) { anchored_position_ = position; }

    /// Pixels added to the span between the anchors: the whole size when the anchors meet, a margin
    /// (negative to inset) on a stretched axis.
    glm::vec2 size() const { return size_; }
    void set_size(glm::vec2 size) { size_ = size; }

    /// The widget's rectangle on the current screen (`engine().screen()`), in pixels. A negative
    /// extent is laid out as zero.
    ScreenRect screen_rect() const;

private:
    ScreenRect parent_rect() const;

    glm::vec2 anchor_min_{0.5f};
    glm::vec2 anchor_max_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchored_position_{0.0f};
    glm::vec2 size_{100.0f};
};

}  // namespace bw
