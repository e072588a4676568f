#include "app/render/RainStreaks.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

namespace bw {

namespace {
constexpr float across = 40.0f;   ///< m of air around the camera each way on the ground
constexpr float height = 22.0f;   ///< m of air, most of it above the camera
constexpr float fall = 9.5f;      ///< m/s
constexpr float drift = 1.6f;     ///< m/s the wind carries the drops toward +X
constexpr glm::vec3 streak{0.02f, 0.55f, 0.02f};
/// m around the camera kept clear: a streak nearer than that would fill the screen.
constexpr float clear_of_camera = 4.0f;

/// A repeatable number in 0..1 for the streak `index` and the draw `salt`.
float hash(std::uint32_t index, std::uint32_t salt) {
    std::uint32_t h = index * 2654435761u ^ salt * 2246822519u;
    h ^= h >> 15;
    h *= 3266489917u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000u);
}

/// `value` wrapped into the span `size` wide centred on `centre`.
float wrapped(float value, float centre, float size) {
    const float t = (value - centre) / size + 0.5f;
    return centre + (t - std::floor(t) - 0.5f) * size;
}
}  // namespace

void add_rain_streaks(glm::vec3 camera, double time, int count, glm::vec4 colour, DrawList& list) {
    const float t = static_cast<float>(std::fmod(time, 3600.0));
    // Tilted the way the wind carries them.
    const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), std::atan2(drift, fall), glm::vec3(0, 0, -1));
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float speed = fall * (0.85f + 0.3f * hash(n, 4));
        const float x = wrapped(hash(n, 1) * across + drift * t, camera.x, across);
        const float z = wrapped(hash(n, 2) * across, camera.z, across);
        const float top = camera.y + height * 0.7f;
        const float y = top - std::fmod(hash(n, 3) * height + speed * t, height);
        if (glm::length(glm::vec3(x, y, z) - camera) < clear_of_camera) continue;
        Part part;
        part.mesh = MeshId::box;
        part.model = glm::scale(glm::translate(glm::mat4(1.0f), {x, y, z}) * tilt, streak);
        part.colour = colour;
        part.material = Material::glow;
        part.casts_shadow = false;
        list.add(part);
    }
}

}  // namespace bw
