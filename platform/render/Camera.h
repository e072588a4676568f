#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bw {

/// A point of view the renderer may draw the scene from: the object's position, looking along its
/// +Z with its +Y up. Of the cameras that are enabled on objects active in the hierarchy, the one
/// with the highest `priority` fills the screen (the first in tree order on a tie); a `minimap`
/// camera instead draws into a picture on the heads-up display. Plain data: drawing reads it.
class Camera : public Component {
public:
    float field_of_view = 60.0f;  ///< vertical, degrees (perspective cameras)
    float near_plane = 0.3f;      ///< m
    float far_plane = 1000.0f;    ///< m; the graphics quality may draw less far
    int priority = 0;             ///< the highest wins the screen

    /// Draws into a picture on the heads-up display instead of the screen.
    bool minimap = false;
    /// For a minimap: half the height of the area seen, in metres, looking straight along +Z
    /// (point the object down). Zero or less draws with perspective instead.
    float orthographic_half_height = 60.0f;
    /// For a minimap: the widget (an object with a RectTransform) whose rectangle shows the
    /// picture; unbound, the picture sits in the top-right corner of the screen.
    ObjectRef display;
};

}  // namespace bw
