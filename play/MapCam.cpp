/*
 * Each frame moves this object to the target's x and z, searching by tag again whenever the target
 * is missing or inactive.
 */
#include "play/MapCam.h"

#include "platform/core/Engine.h"
#include "play/vocabulary/Vocabulary.h"

namespace busway {

void MapCam::describe(bw::ScriptBuilder<MapCam>& s) { s.field("target", &MapCam::target); }

void MapCam::start() { find_target(); }

void MapCam::find_target() {
    if (bw::Object* bus = engine().find_with_tag(tags::player)) target = bw::ObjectRef(*bus);
}

void MapCam::update() {
    const bw::Object* bus = target.get();
    if (bus == nullptr || !bus->active_in_hierarchy()) {
        // When the search finds nothing, target keeps its old value, so an inactive bus is still
        // followed.
        find_target();
        bus = target.get();
    }
    if (bus == nullptr) return;
    const glm::vec3 over = bus->position();
    object().set_position({over.x, object().position().y, over.z});
}

}  // namespace busway
