/*
 * Puts together one passenger as a single object whose body, collider and drawn shape share the
 * same radius and height. It starts out standing still, with its path following switched off.
 */
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/PassengerBuilder.h"

#include "platform/audio/Animator.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Visual.h"

namespace busway {

namespace {
constexpr float passenger_radius = 0.3f;
}

bw::Object& build_passenger(bw::Engine& engine, bw::Object& parent, const std::string& name, glm::vec3 local_position,
                            glm::vec4 colour) {
    bw::Object& figure = engine.create(name, &parent);
    figure.set_tag(tags::passenger);
    // The origin is mid-body, so a foot position at y 0 is raised to 0.85.
    figure.set_local_position(local_position + glm::vec3(0.0f, passenger_height / 2, 0.0f));
    figure.add<bw::Animator>().set_bool("iswalk", false);
    figure.add<bw::PathFollower>().set_enabled(false);
    figure.add<bw::RigidBody>().set_kinematic(true);
    figure.add<bw::Collider>().set_capsule(passenger_radius, passenger_height);
    bw::Visual& visual = figure.add<bw::Visual>();
    visual.model = "passenger";
    visual.primitive = bw::Visual::Primitive::cylinder;
    // Width and depth are the diameter, 0.6 m, so the drawing fits the capsule.
    visual.size = {passenger_radius * 2, passenger_height, passenger_radius * 2};
    visual.colour = colour;
    return figure;
}

}  // namespace busway
