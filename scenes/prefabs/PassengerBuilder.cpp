#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/PassengerBuilder.h"

#include "platform/audio/Animator.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Visual.h"

namespace bw {

namespace {
constexpr float passenger_radius = 0.3f;
}

Object& build_passenger(Engine& engine, Object& parent, const std::string& name, glm::vec3 local_position,
                        glm::vec4 colour) {
    Object& figure = engine.create(name, &parent);
    figure.set_tag(busway::tags::passenger);
    figure.set_local_position(local_position + glm::vec3(0.0f, passenger_height / 2, 0.0f));
    figure.add<Animator>().set_bool("iswalk", false);
    figure.add<PathFollower>().set_enabled(false);
    figure.add<RigidBody>().set_kinematic(true);
    figure.add<Collider>().set_capsule(passenger_radius, passenger_height);
    Visual& visual = figure.add<Visual>();
    visual.model = "passenger";
    visual.primitive = Visual::Primitive::cylinder;
    visual.size = {passenger_radius * 2, passenger_height, passenger_radius * 2};
    visual.colour = colour;
    return figure;
}

}  // namespace bw
