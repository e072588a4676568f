#pragma once

#include "platform/settings/Settings.h"

namespace bw {

/// What a graphics quality setting buys: the sharpness and reach of shadows, the share of the
/// window's pixels the 3D view is drawn at, how far the camera sees and how small a far part may be.
struct GraphicsProfile {
    int shadow_resolution = 2048;  ///< texels a side of the sun's shadow map
    float shadow_extent = 90.0f;   ///< m from the middle of the shadowed square to its edge
    float render_scale = 0.8f;     ///< 3D view pixels per window pixel, each way
    float draw_distance = 450.0f;  ///< m; fog closes in before it
    int rain_streaks = 700;        ///< falling streaks drawn around the camera in rain
    /// Parts whose largest side is under this share of their distance are left out (m per m): at
    /// medium a 20 cm part goes at 50 m, a 1 m fence post at 250 m, a few pixels either way.
    float detail = 0.004f;
    float map_detail = 1.0f;  ///< m; the minimap leaves out parts smaller than this on a map 60 m tall

    static GraphicsProfile for_quality(GraphicsQuality quality);
};

}  // namespace bw
