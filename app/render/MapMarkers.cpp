#include "app/render/MapMarkers.h"

namespace bw {

namespace {
constexpr glm::vec4 outline{0.05f, 0.05f, 0.08f, 1.0f};
// The zones' colours on the road.
constexpr glm::vec4 stop_yellow{0.95f, 0.8f, 0.15f, 1.0f};
constexpr glm::vec4 drop_blue{0.2f, 0.75f, 0.95f, 1.0f};
constexpr glm::vec4 white{0.97f, 0.97f, 0.97f, 1.0f};
}  // namespace

void compose_map_marker(MapMarker::Kind kind, PartSink& sink) {
    sink.set_casts_shadow(false);
    switch (kind) {
        case MapMarker::Kind::player:
            // A dark rim a little under and around the arrow, so it reads over roads and grass alike;
            // above the zones' markers, so a bus in a stop still shows.
            sink.add(MeshId::arrow, {0.0f, 2.7f, 0.0f}, {10.5f, 0.3f, 12.0f}, outline, Material::glow);
            sink.add(MeshId::arrow, {0.0f, 3.0f, 0.0f}, {8.0f, 0.3f, 9.5f}, white, Material::glow);
            break;
        case MapMarker::Kind::stop:
            sink.add(MeshId::cylinder, {0.0f, -0.3f, 0.0f}, {9.0f, 0.3f, 9.0f}, outline, Material::glow);
            sink.add(MeshId::cylinder, glm::vec3(0.0f), {7.5f, 0.3f, 7.5f}, stop_yellow, Material::glow);
            sink.add(MeshId::cylinder, {0.0f, 0.3f, 0.0f}, {3.0f, 0.3f, 3.0f}, outline, Material::glow);
            break;
        case MapMarker::Kind::drop:
            sink.add(MeshId::box, {0.0f, -0.3f, 0.0f}, {9.0f, 0.3f, 9.0f}, outline, Material::glow);
            sink.add(MeshId::box, glm::vec3(0.0f), {7.5f, 0.3f, 7.5f}, drop_blue, Material::checker);
            break;
    }
    sink.set_casts_shadow(true);
}

}  // namespace bw
