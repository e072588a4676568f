#pragma once

#include "platform/render/SkyState.h"

#include <glm/glm.hpp>

namespace bw {

class Engine;

/// How a sky lights the scene: the sun's (or the moon's) direction and light, the ambient light from
/// below and from above, the sky's colours (which the fog fades into), how wet the roads are and how
/// many windows are lit. Colours are linear 0..1 and may carry a strength above 1.
struct SkyLighting {
    glm::vec3 sun_direction{0.0f, 1.0f, 0.0f};  ///< unit, toward the sun
    glm::vec3 sun_light{1.0f};                   ///< what the sun adds on a surface facing it
    glm::vec3 ambient_below{0.36f, 0.35f, 0.33f};  ///< on a surface facing down
    glm::vec3 ambient_above{0.52f, 0.58f, 0.68f};  ///< on a surface facing up
    glm::vec3 horizon{0.80f, 0.87f, 0.94f};  ///< the sky at the horizon, and the fog
    glm::vec3 zenith{0.28f, 0.50f, 0.86f};   ///< the sky straight up
    glm::vec3 below{0.62f, 0.66f, 0.68f};  ///< under the horizon
    glm::vec3 sun_glow{1.0f, 0.9f, 0.7f};  ///< the disc and its halo in the sky
    float fog_thickness = 1.0f;  ///< times the quality's fog
    float wet = 0.0f;            ///< 0 dry .. 1 soaked roads
    float window_light = 0.0f;   ///< 0 dark windows .. 1 every lived-in window lit
    bool lights_on = false;      ///< vehicles' and street lamps' lights
    bool rain = false;           ///< rain falls around the camera

    /// The lighting of a time of day, in rain or dry.
    static SkyLighting of(TimeOfDay time, bool rain);
    /// The lighting of the active level's sky; noon and dry when no active level has one.
    static SkyLighting of(const Engine& engine);
    /// The same sky for the minimap, lit at least as well as at dusk so its roads still read at night.
    SkyLighting for_map() const;
};

/// The sky state of the active level: the first active object among the scene's roots and their
/// children that has one; nullptr when none has.
const SkyState* active_sky(const Engine& engine);

}  // namespace bw
