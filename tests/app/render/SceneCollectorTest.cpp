#include "app/render/SceneCollector.h"

#include "platform/core/Engine.h"
#include "platform/render/Visual.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace bw {
namespace {

class Collector : public ::testing::Test {
protected:
    Object& place(const std::string& model, glm::vec3 at, glm::vec3 size, Object* parent = nullptr) {
        Object& object = engine_.create(model, parent);
        object.set_local_position(at);
        Visual& visual = object.add<Visual>();
        visual.model = model;
        visual.size = size;
        return object;
    }

    std::size_t count(const DrawList& list, MeshId mesh) const { return list.opaque(mesh).size() + list.blended(mesh).size(); }

    void collect() {
        const glm::mat4 view = glm::lookAt(glm::vec3(0, 10, -30), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
        const Frustum seen(glm::perspective(glm::radians(60.0f), 1.5f, 0.5f, 300.0f) * view);
        const Frustum everything(glm::ortho(-1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f));
        collector_.collect(engine_, {{&seen, &view_}, {&everything, &shadows_, true}}, 0.016);
    }

    Engine engine_;
    SceneCollector collector_;
    DrawList view_;
    DrawList shadows_;
};

TEST_F(Collector, DrawsActiveObjectsInViewOnly) {
    place("hovercraft", {0, 0, 0}, {1, 1, 1});
    place("hovercraft", {0, 0, -200}, {1, 1, 1});
    Object& hidden = place("hovercraft", {2, 0, 0}, {1, 1, 1});
    hidden.set_active(false);
    Object& parent = engine_.create("Group");
    place("hovercraft", {-2, 0, 0}, {1, 1, 1}, &parent);
    parent.set_active(false);
    collect();
    EXPECT_EQ(count(view_, MeshId::box), 1u);
    EXPECT_EQ(count(shadows_, MeshId::box), 2u);
}

TEST_F(Collector, ChildrenFollowTheirParentsAndDisabledVisualsAreNotDrawn) {
    Object& parent = engine_.create("Mover");
    parent.set_local_position({5, 0, 10});
    parent.set_local_euler({0, 90, 0});
    place("hovercraft", {0, 0, 2}, {1, 1, 1}, &parent);
    place("hovercraft", {0, 0, 0}, {1, 1, 1}).get<Visual>()->set_enabled(false);
    collect();
    ASSERT_EQ(view_.opaque(MeshId::box).size(), 1u);
    const glm::vec3 at(view_.opaque(MeshId::box)[0].model[3]);
    EXPECT_NEAR(at.x, 7.0f, 1e-4f);
    EXPECT_NEAR(at.z, 10.0f, 1e-4f);
}

TEST_F(Collector, RoadsGetMarkingsThatThrowNoShadow) {
    Object& road = place("road", {0, 0, 0}, {10, 0.02f, 100});
    road.get<Visual>()->colour = {0.2f, 0.2f, 0.2f, 1.0f};
    collect();
    EXPECT_GT(view_.blended(MeshId::box).size(), 0u);
    EXPECT_GT(view_.opaque(MeshId::box).size(), 1u);
    for (const Instance& instance : shadows_.opaque(MeshId::box)) {
        EXPECT_NE(static_cast<int>(instance.params.x), static_cast<int>(Material::asphalt));
        EXPECT_NE(static_cast<int>(instance.params.x), static_cast<int>(Material::pavement));
    }
}

TEST_F(Collector, BusBodiesLeaveWheelsAndDoorsToTheirOwnParts) {
    Object& bus = engine_.create("Bus");
    place("bus", {0, 0, 0}, {2.5f, 3.0f, 11.0f}, &bus);
    collect();
    const std::size_t own_wheels = count(view_, MeshId::wheel);
    EXPECT_EQ(own_wheels, 4u);
    view_.clear();
    shadows_.clear();
    place("wheel", {-1, -1, 3}, {0.35f, 1, 1}, &bus);
    collect();
    EXPECT_EQ(count(view_, MeshId::wheel), 1u);
}

}  // namespace
}  // namespace bw
