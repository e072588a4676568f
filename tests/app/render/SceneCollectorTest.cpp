/*
 * Checks which parts reach which draw list when a scene is gathered for several targets at once.
 * The fixture builds objects in an engine that runs no frames and hands the collector a camera
 * target and a shadow target; the tests then read matrices, counts and colours. Lists are emptied
 * between two gatherings of one test, since the checks look at whole lists. Two tests do without
 * the fixture: one tries a target's size limits, the other a list's near-first order.
 */
#include "app/render/SceneCollector.h"

#include "platform/audio/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/DoorState.h"
#include "platform/render/MapMarker.h"
#include "platform/render/TerrainSurface.h"
#include "platform/render/Visual.h"
#include "platform/render/WalkState.h"
#include "platform/render/WheelPoses.h"
#include "scenes/prefabs/TrafficLightBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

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

    // Adds both lists, so that a count does not depend on whether a part is solid or see-through.
    std::size_t count(const DrawList& list, MeshId mesh) const { return list.opaque(mesh).size() + list.blended(mesh).size(); }

    /// Every part of the view, by mesh then in the order drawn; the view is cleared for the next collect.
    std::vector<glm::mat4> take_view() {
        // Only matrices are kept: two results are equal when the same meshes' parts stand in the
        // same places in the same order, whatever their colours.
        std::vector<glm::mat4> models;
        for (int mesh = 0; mesh < static_cast<int>(MeshId::count); ++mesh) {
            for (const auto* list : {&view_.opaque(MeshId(mesh)), &view_.blended(MeshId(mesh))}) {
                for (const Instance& instance : *list) models.push_back(instance.model);
            }
        }
        view_.clear();
        shadows_.clear();
        return models;
    }

    void collect() {
        // The eye stands at z = -30 and looks along +Z, slightly down. The origin is in view; z =
        // -200 is behind the eye.
        const glm::mat4 view = glm::lookAt(glm::vec3(0, 10, -30), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
        const Frustum seen(glm::perspective(glm::radians(60.0f), 1.5f, 0.5f, 300.0f) * view);
        // Reaches 1000 m to every side of the origin, so a part missing from shadows_ was not left
        // out for its place.
        const Frustum everything(glm::ortho(-1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f));
        // The `true` marks the shadow target. The other fields keep their defaults: no map markers
        // and no detail limit.
        collector_.collect(engine_, {{&seen, &view_}, {&everything, &shadows_, true}});
    }

    Engine engine_;
    SceneCollector collector_;
    DrawList view_;
    DrawList shadows_;
};

// Markers are for the minimap alone, wherever it looks, and keep their size on the screen.
TEST_F(Collector, MapMarkersGoToMinimapsOnlyAtTheirObjectsPlaceAndHeading) {
    Object& bus = engine_.create("Bus");
    bus.set_local_position({300.0f, 0.0f, -200.0f});
    bus.set_local_euler({0.0f, 90.0f, 0.0f});
    bus.add<MapMarker>().kind = MapMarker::Kind::player;
    Object& gone = engine_.create("DropZone");
    gone.add<MapMarker>().kind = MapMarker::Kind::drop;
    gone.set_active(false);
    const Frustum everything(glm::ortho(-1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f));
    DrawList near_map;
    DrawList far_map;
    // The last two targets give a marker scale, 1 and 2, and so get markers; the first two leave
    // it at its default and must get none.
    collector_.collect(engine_, {{&everything, &view_},
                                 {&everything, &shadows_, true},
                                 {&everything, &near_map, false, 1.0f},
                                 {&everything, &far_map, false, 2.0f}});
    EXPECT_EQ(count(view_, MeshId::arrow) + count(shadows_, MeshId::arrow), 0u);
    ASSERT_EQ(count(near_map, MeshId::arrow), 2u) << "the arrow on its rim";
    EXPECT_EQ(count(near_map, MeshId::box), 0u) << "an inactive zone has no marker";
    // back() relies on the rim being added before the arrow that lies on it.
    const glm::mat4 arrow = near_map.opaque(MeshId::arrow).back().model;
    EXPECT_NEAR(arrow[3].x, 300.0f, 1e-3f);
    EXPECT_NEAR(arrow[3].z, -200.0f, 1e-3f);
    EXPECT_GT(arrow[3].y, 20.0f) << "over the roofs";
    // Turned 90 degrees: the arrow's length, along its +Z, lies along the world's +X.
    const glm::vec3 along = glm::normalize(glm::vec3(arrow[2]));
    EXPECT_NEAR(along.x, 1.0f, 1e-4f);
    const glm::mat4 wider = far_map.opaque(MeshId::arrow).back().model;
    EXPECT_NEAR(glm::length(glm::vec3(wider[2])), 2.0f * glm::length(glm::vec3(arrow[2])), 1e-3f);
}

// Four equal crafts, one box apiece: one in view, one behind the eye, one inactive and one active
// under an inactive parent. The view gets 1; the shadow target, which also holds the craft behind
// the eye, gets 2.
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

// The child lies 2 m along its parent's +Z. Turned 90 degrees about Y, that axis points along the
// world's +X, so the child ends at x = 5 + 2 = 7 and keeps the parent's z of 10.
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

// Each of the five models gives one box. How many are blended is left open, as long as some are.
TEST_F(Collector, RoadPiecesLieFlatAndThrowNoShadow) {
    for (const char* model : {"road", "road_line", "road_dashes", "zebra", "pavement"}) {
        place(model, {0, 0, 0}, {10, 0.02f, 100});
    }
    collect();
    EXPECT_EQ(view_.opaque(MeshId::box).size() + view_.blended(MeshId::box).size(), 5u);
    EXPECT_GT(view_.blended(MeshId::box).size(), 0u);
    EXPECT_TRUE(shadows_.opaque(MeshId::box).empty());
    EXPECT_TRUE(shadows_.blended(MeshId::box).empty());
}

// Alone, the body brings four wheels of its own. Once a wheel part hangs under the same parent,
// the body drops its four, leaving 1 wheel and not 5.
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

TEST_F(Collector, ATrafficLightLightsTheLampOfItsPhaseWhateverItsPartsAreTagged) {
    // Needs a collect() before each call, because it empties the lists when done. No lit lamp, or
    // several, gives -1 in every channel, which fails all three colour checks; a passing check
    // therefore also proves that exactly one lamp glows.
    const auto lit_colour = [&] {
        std::vector<glm::vec4> lit;
        for (const Instance& lamp : view_.opaque(MeshId::sphere)) {
            if (static_cast<int>(lamp.params.x) == static_cast<int>(Material::glow)) lit.push_back(lamp.colour);
        }
        take_view();
        return lit.size() == 1 ? lit[0] : glm::vec4(-1.0f);
    };
    const auto is_red = [](glm::vec4 c) { return c.r > 0.9f && c.g < 0.2f; };
    const auto is_yellow = [](glm::vec4 c) { return c.r > 0.9f && c.g > 0.6f && c.b < 0.2f; };
    const auto is_green = [](glm::vec4 c) { return c.g > 0.9f && c.r < 0.2f; };
    Object& street = engine_.create("Street");
    Object& light = busway::build_traffic_light(engine_, street, "Light", {0.0f, 0.0f}, 180.0f, LightPhase::red);
    EXPECT_EQ(light.tag(), "Untagged");
    collect();
    EXPECT_TRUE(is_red(lit_colour()));
    light.get<LightState>()->phase = LightPhase::yellow;
    collect();
    EXPECT_TRUE(is_yellow(lit_colour()));
    // A part tagged as another colour, as lights once were, changes nothing.
    engine_.create("RedLamp", &light).set_tag("red");
    light.get<LightState>()->phase = LightPhase::green;
    collect();
    EXPECT_TRUE(is_green(lit_colour()));
    // This model gets no LightState. The first light is switched off so that its own lit lamp is
    // not counted.
    place("traffic_light", {3, 2, 0}, {0.5f, 4.2f, 0.5f});
    light.set_active(false);
    collect();
    EXPECT_TRUE(is_green(lit_colour())) << "a light that nothing runs shows green";
}

TEST_F(Collector, WheelsAreDrawnWhereTheirPosesPutThemWhoeverMovesTheVehicle) {
    Object& car = engine_.create("TrafficCar");
    WheelPoses& poses = car.add<WheelPoses>();
    place("wheel", {-1, -1, 3}, {0.35f, 1, 1}, &car);
    collect();
    EXPECT_EQ(count(view_, MeshId::wheel), 1u) << "until the mover places them, the wheel parts are drawn";
    take_view();

    // The car stands unturned at the origin, so a wheel's local place is also its world place.
    // Three poses beside one wheel part must give 3 wheels, not 4: filled poses replace the part.
    poses.wheels = {{{-1.0f, -0.6f, 1.5f}, 0.4f}, {{1.0f, -0.6f, 1.5f}, 0.4f}, {{0.0f, -0.6f, -1.5f}, 0.4f}};
    collect();
    ASSERT_EQ(view_.opaque(MeshId::wheel).size(), 3u);
    const glm::mat4 first = view_.opaque(MeshId::wheel)[0].model;
    EXPECT_NEAR(first[3].x, -1.0f, 1e-4f);
    EXPECT_NEAR(first[3].z, 1.5f, 1e-4f);
    take_view();
    poses.wheels[0].steer_degrees = 20.0f;
    collect();
    EXPECT_NE(view_.opaque(MeshId::wheel)[0].model, first);
}

TEST_F(Collector, DoorsAndStridesFollowTheirStatesAndNotTheAnimatorsFlags) {
    Object& bus = engine_.create("Bus");
    place("bus", {0, 0, 0}, {2.5f, 3.0f, 11.0f}, &bus);
    Animator& flags = bus.add<Animator>();
    Object& figure = place("passenger", {3, 0, 0}, {0.6f, 1.7f, 0.6f});
    collect();
    const std::vector<glm::mat4> shut_and_standing = take_view();

    // The flags are set before any door or walk state exists, so reading them would already change
    // the matrices here.
    flags.set_bool("isdoor", true);
    figure.add<Animator>().set_bool("iswalk", true);
    collect();
    EXPECT_EQ(take_view(), shut_and_standing) << "the renderer reads no flags";

    DoorState& door = bus.add<DoorState>();
    // Dated one full travel time before the present clock, so the door is fully open at once
    // without running frames.
    door.set_open(true, engine_.clock().time - door.travel_seconds);
    collect();
    const std::vector<glm::mat4> open_and_standing = take_view();
    EXPECT_NE(open_and_standing, shut_and_standing);

    figure.add<WalkState>().walking = true;
    collect();
    EXPECT_NE(take_view(), open_and_standing);
}

// The ground is seen by the views whose frustum holds a patch, never cast into the sun's view.
TEST_F(Collector, TerrainPatchesGoToTheViewsThatSeeThemAndThrowNoShadow) {
    // Three by three points 10 m apart cover 20 m by 20 m from the corner towards +X and +Z. Near
    // spans -10 to 10 on both axes; Behind ends at z = -380, well behind the eye.
    const auto patch = [&](const std::string& name, glm::vec3 corner) -> Object& {
        Object& object = engine_.create(name);
        object.set_local_position(corner);
        TerrainSurface& surface = object.add<TerrainSurface>();
        surface.columns = 3;
        surface.rows = 3;
        surface.spacing = 10.0f;
        surface.heights = {0, 1, 2, 1, 5, 1, 0, 1, 0};
        return object;
    };
    const Object& near = patch("Near", {-10, 0, -10});
    patch("Behind", {-10, 0, -400});
    collect();
    ASSERT_EQ(view_.surfaces().size(), 1u);
    EXPECT_EQ(view_.surfaces()[0].surface, near.get<TerrainSurface>());
    EXPECT_EQ(glm::vec3(view_.surfaces()[0].model[3]), glm::vec3(-10, 0, -10));
    EXPECT_TRUE(shadows_.surfaces().empty());
}

// Far parts too small to see are left out; lit ones and big ones stay, and a target without detail keeps all.
TEST(DrawTargetDetail, KeepsPartsBySizeOverDistanceAndLitPartsAlways) {
    const auto part_at = [](float x, float size, Material material) {
        Part part;
        part.model = glm::scale(glm::translate(glm::mat4(1.0f), {x, 0, 0}), glm::vec3(size));
        part.material = material;
        return part;
    };
    // The last three values are the eye, the least size over distance and the least size outright.
    // With 0.004, a 0.2 m part at 40 m gives 0.005 and stays; at 60 m it gives 0.0033 and goes.
    // The map sets the outright limit of 1 m instead, and zeros switch both limits off.
    const DrawTarget view{nullptr, nullptr, false, 0.0f, {0, 0, 0}, 0.004f, 0.0f};
    const DrawTarget map{nullptr, nullptr, false, 1.0f, {0, 0, 0}, 0.0f, 1.0f};
    const DrawTarget all{};
    const struct {
        const DrawTarget* target;
        float x, size;
        Material material;
        bool kept;
    } cases[] = {
        {&view, 40.0f, 0.2f, Material::plain, true},     // 20 cm at 40 m: a few pixels
        {&view, 60.0f, 0.2f, Material::plain, false},
        {&view, 300.0f, 1.0f, Material::plain, false},   // a post far down the road
        {&view, 300.0f, 10.0f, Material::plain, true},   // a house there
        {&view, 300.0f, 0.2f, Material::glow, true},     // a lamp is seen past its size
        {&map, 500.0f, 0.8f, Material::plain, false},    // the map drops small parts wherever they are
        {&map, 0.0f, 1.2f, Material::plain, true},
        {&all, 5000.0f, 0.01f, Material::plain, true},
    };
    for (const auto& c : cases) {
        const Part part = part_at(c.x, c.size, c.material);
        EXPECT_EQ(c.target->keeps(part, c.size), c.kept) << c.size << " m at " << c.x << " m";
    }
}

// On the scene: a fence by the eye is drawn whole, one far off keeps its rails and loses its posts.
TEST_F(Collector, FarFencesLoseTheirPostsButKeepTheirRails) {
    // Equal fences give equal numbers of parts, so half the unlimited count is one whole fence. At
    // about 405 m a part needs 0.004 * 405 = 1.6 m to stay, more than the fence's height of 1.2 m
    // but far less than its length of 10 m.
    place("fence", {0, 0, 0}, {0.1f, 1.2f, 10.0f});
    place("fence", {0, 0, 400}, {0.1f, 1.2f, 10.0f});
    const Frustum everything(glm::ortho(-1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f));
    DrawList near_view;
    collector_.collect(engine_, {{&everything, &view_}, {&everything, &near_view, false, 0.0f, {0, 1, -5}, 0.004f}});
    const std::size_t whole = count(view_, MeshId::box);
    ASSERT_EQ(whole % 2, 0u);
    EXPECT_EQ(count(near_view, MeshId::box), whole / 2 + 2) << "one whole fence and the far one's two rails";
}

// The parts go in as 50, 5, 20, so neither that order nor its reverse would pass. With three
// copies, fixing the first and the last also fixes the middle one.
TEST(DrawListOrder, OpaqueCopiesGoNearestFirst) {
    DrawList list;
    for (const float z : {50.0f, 5.0f, 20.0f}) {
        Part part;
        part.model = glm::translate(glm::mat4(1.0f), {0, 0, z});
        list.add(part);
    }
    list.sort_near_first({0, 0, 0});
    const auto& copies = list.opaque(MeshId::box);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_FLOAT_EQ(copies[0].model[3].z, 5.0f);
    EXPECT_FLOAT_EQ(copies[2].model[3].z, 50.0f);
}

}  // namespace
}  // namespace bw
