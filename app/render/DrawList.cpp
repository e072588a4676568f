/*
 * Collects what a pass draws, as instances grouped by mesh and split into opaque and blended.
 * Parts become instances on being added, so sorting and clearing work on the finished lists.
 */
#include "app/render/DrawList.h"

#include <algorithm>

namespace bw {

namespace {
constexpr float opaque_alpha = 0.999f;

// The listed materials blend even at full alpha.
bool blends(const Part& part) {
    return part.colour.a < opaque_alpha || part.material == Material::zone || part.material == Material::road_line ||
           part.material == Material::zebra || part.material == Material::solid_line;
}
}  // namespace

void DrawList::add(const Part& part) {
    const float glow = part.material == Material::glow ? 1.0f : 0.0f;
    const Instance instance{part.model, part.colour, {static_cast<float>(part.material), part.seed, glow, 0.0f}};
    (blends(part) ? blended_ : opaque_)[index(part.mesh)].push_back(instance);
}

// Squared distances order the same as true ones without a square root. Blended lists keep the
// order of adding.
void DrawList::sort_near_first(glm::vec3 eye) {
    const auto distance = [eye](const Instance& instance) {
        const glm::vec3 d = glm::vec3(instance.model[3]) - eye;
        return glm::dot(d, d);
    };
    for (auto& list : opaque_) {
        std::sort(list.begin(), list.end(),
                  [&](const Instance& a, const Instance& b) { return distance(a) < distance(b); });
    }
}

void DrawList::clear() {
    for (auto& list : opaque_) list.clear();
    for (auto& list : blended_) list.clear();
    surfaces_.clear();
}

}  // namespace bw
