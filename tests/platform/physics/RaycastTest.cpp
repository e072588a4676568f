#include "PhysicsScene.h"

#include "platform/physics/KeptRayHit.h"
#include "platform/time/Clock.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>

namespace bw::test {
namespace {

using RaycastTest = PhysicsScene;

struct Column {
    float x;
    const char* collider;     ///< the object of the collider hit, or nullptr for a miss
    const char* body_object;
    float distance;
};

/// Straight down from y = 10 over each column; the ground's top is at y = 0.
constexpr Column columns[] = {
    {0, "Zone", "Zone", 4.0f},          // a trigger is hit
    {3, "Ground", "Ground", 10.0f},     // a box on the ignore-raycast layer is not
    {6, "Roof", "Cart", 5.5f},          // a body's child collider names the body's object
    {9, "Ground", "Ground", 10.0f},     // a disabled collider is not hit
    {12, "Ground", "Ground", 10.0f},    // nor one on an inactive object
    {15, "Ball", "Ball", 7.0f},         // sphere of radius 1 at y = 2
    {18, "Pill", "Pill", 6.0f},         // capsule 4 m end to end at y = 2
    {21, "Ramp", "Ramp", 9.0f},         // a static mesh at y = 1
    {24, "Ground", "Ground", 10.0f},    // a mesh under a body takes no part
    {60, nullptr, nullptr, 0.0f},       // past the ground
};

TEST_F(RaycastTest, ClosestHitSkipsWhatTakesNoPartAndNamesTheBodysObject) {
    ground({100, 1, 4});
    box(make("Zone", {0, 5, 0}), {2, 2, 2}, true);
    Object& hidden = make("Hidden", {3, 5, 0});
    box(hidden, {2, 2, 2});
    hidden.set_layer(ignore_raycast_layer);
    // The collider exists before its parent becomes a body: it turns from static into a part.
    Object& cart = make("Cart", {6, 3, 0});
    box(make("Roof", {6, 4, 0}, &cart), {1, 1, 1});
    body(cart, BodyType::kinematic);
    box(make("Off", {9, 5, 0}), {2, 2, 2}).set_enabled(false);
    Object& asleep = make("Asleep", {12, 5, 0});
    box(asleep, {2, 2, 2});
    asleep.set_active(false);
    make("Ball", {15, 2, 0}).add_with<Collider>([](Collider& c) { c.set_sphere(1.0f); });
    make("Pill", {18, 2, 0}).add_with<Collider>([](Collider& c) { c.set_capsule(0.5f, 4.0f); });
    const std::vector<glm::vec3> quad{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    make("Ramp", {21, 1, 0}).add_with<Collider>([&](Collider& c) { c.set_mesh(quad); });
    Object& crane = make("Crane", {24, 1, 0});
    body(crane, BodyType::kinematic);
    crane.add_with<Collider>([&](Collider& c) { c.set_mesh(quad); });
    EXPECT_TRUE(logged("Crane"));

    for (int frames : {0, 3}) {
        run(frames);
        for (const Column& column : columns) {
            SCOPED_TRACE(testing::Message() << "x = " << column.x << " after " << frames << " frames");
            const auto hit = engine.physics().raycast({column.x, 10, 0}, {0, -3, 0}, 20);
            if (column.collider == nullptr) {
                EXPECT_FALSE(hit);
                continue;
            }
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object->name(), column.collider);
            EXPECT_EQ(hit->collider, hit->object->get<Collider>());
            EXPECT_EQ(hit->body_object->name(), column.body_object);
            EXPECT_NEAR(hit->distance, column.distance, 1e-3f);
            EXPECT_NEAR(hit->point.y, 10.0f - column.distance, 1e-3f);
            EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
        }
    }
}

struct Look {
    const char* what;
    glm::vec3 origin;
    glm::vec3 direction;
    float max_distance;
    const char* hit;  ///< the object hit, or nullptr for a miss
    float distance;
};

/// Along a street of 200 m, many cells of the world's ray grid; each object stands 1 m up, 2 m a side.
constexpr Look looks[] = {
    {"the closest of several, whichever joined first", {0, 1, 0}, {1, 0, 0}, 40, "Near", 19},
    {"from inside a box, the next one", {20, 1, 0}, {1, 0, 0}, 40, "Far", 9},
    {"a trigger before a wall", {45, 1, 0}, {1, 0, 0}, 20, "Gate", 4},
    {"the ignore-raycast layer passed over", {65, 1, 0}, {1, 0, 0}, 20, "Post", 9},
    {"static geometry straight down", {20, 5, 0}, {0, -2, 0}, 10, "Near", 3},
    {"the ground between the boxes", {40, 5, 0}, {0, -1, 0}, 10, "Ground", 5},
    {"a diagonal over many cells", {0, 1, 0}, {60, 0, 6}, 65, "Corner", 59.0f * 60.29925f / 60.0f},
    {"short of what it would meet", {0, 1, 0}, {1, 0, 0}, 18.9f, nullptr, 0},
    {"a zero direction", {0, 1, 0}, {0, 0, 0}, 40, nullptr, 0},
    {"no distance", {0, 1, 0}, {1, 0, 0}, 0, nullptr, 0},
    {"a distance too small to leave the origin", {0, 1, 0}, {1, 0, 0}, 1e-30f, nullptr, 0},
    {"a short direction", {0, 1, 0}, {1e-6f, 0, 0}, 40, "Near", 19},
    {"a direction too short to measure", {0, 1, 0}, {1e-30f, 0, 0}, 40, nullptr, 0},
};

TEST_F(RaycastTest, ShortAndLongRaysFindTheSameClosestHit) {
    ground({400, 1, 40});
    box(make("Far", {30, 1, 0}), {2, 2, 2});
    box(make("Near", {20, 1, 0}), {2, 2, 2});
    box(make("Gate", {50, 1, 0}), {2, 2, 2}, true);
    box(make("Wall", {51, 1, 0}), {2, 2, 2});
    Object& ghost = make("Ghost", {70, 1, 0});
    box(ghost, {2, 2, 2});
    ghost.set_layer(ignore_raycast_layer);
    box(make("Post", {75, 1, 0}), {2, 2, 2});
    box(make("Corner", {60, 1, 6}), {2, 2, 2});
    for (int frames : {0, 2}) {
        run(frames);
        for (const Look& look : looks) {
            SCOPED_TRACE(testing::Message() << look.what << " after " << frames << " frames");
            const auto hit = engine.physics().raycast(look.origin, look.direction, look.max_distance);
            if (look.hit == nullptr) {
                EXPECT_FALSE(hit);
                continue;
            }
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object->name(), look.hit);
            EXPECT_NEAR(hit->distance, look.distance, 1e-3f);
            // Far past every cell the world files colliders in, the ray walks Bullet's own trees.
            const auto far = engine.physics().raycast(look.origin, look.direction, 5000.0f);
            ASSERT_TRUE(far);
            EXPECT_EQ(far->collider, hit->collider);
            EXPECT_NEAR(far->distance, hit->distance, 1e-4f);
        }
    }
}

TEST_F(RaycastTest, AMovedBodyIsSeenWhereTheLastStepLeftIt) {
    ground({400, 1, 40});
    Object& cart = make("Cart", {100, 1, 0});
    body(cart, BodyType::kinematic);
    box(cart, {2, 2, 2});
    const auto step = [&] { engine.frame(Clock::fixed_delta_time); };
    const auto at = [&](float x) {
        const auto hit = engine.physics().raycast({x, 5, 0}, {0, -1, 0}, 10);
        return hit && hit->object == &cart;
    };
    step();
    EXPECT_TRUE(at(100));
    // Far enough to leave its cells and the bounds the broadphase keeps around it.
    cart.set_position({140, 1, 0});
    EXPECT_TRUE(at(100)) << "until the next step";
    step();
    EXPECT_FALSE(at(100));
    EXPECT_TRUE(at(140));
    // Half a metre a step, across cell borders, its bounds stretched ahead and moved now and then.
    for (int i = 0; i < 40; ++i) {
        cart.set_position(cart.position() + glm::vec3(0.5f, 0, 0));
        step();
        const float x = cart.position().x;
        ASSERT_TRUE(at(x + 0.9f) && at(x - 0.9f)) << "step " << i;
        ASSERT_FALSE(at(x + 1.1f) || at(x - 1.1f)) << "step " << i;
    }
}

TEST_F(RaycastTest, PartsMoveWithTheirBodyAndWithinIt) {
    ground();
    const auto hits_at = [&](float x) {
        const auto hit = engine.physics().raycast({x, 10, 0}, {0, -1, 0}, 20);
        return hit ? hit->object->name() : std::string("nothing");
    };
    // The roof's collider is static until its parent becomes a body; then only the body holds it.
    Object& cart = make("Cart", {0, 3, 0});
    Object& roof = make("Roof", {0, 4, 0}, &cart);
    box(roof, {1, 1, 1});
    body(cart, BodyType::kinematic);
    EXPECT_EQ(engine.physics().dynamics_world().getNumCollisionObjects(), 2);
    cart.set_position({5, 3, 0});
    run(3);
    EXPECT_EQ(hits_at(0), "Ground");
    EXPECT_EQ(hits_at(5), "Roof");

    roof.set_local_position({2, 1, 0});
    run(3);
    EXPECT_EQ(hits_at(5), "Ground");
    EXPECT_EQ(hits_at(7), "Roof");

    roof.get<Collider>()->set_box({3, 1, 1});
    EXPECT_EQ(hits_at(8.2f), "Roof");
    engine.destroy(roof);
    run(3);
    EXPECT_EQ(hits_at(7), "Ground");
}

TEST_F(RaycastTest, TurnedBoxAndSphereAreHitOnTheirSurface) {
    Object& crate = make("Crate", {0, 0, 0});
    crate.set_local_euler({30, 40, 10});
    box(crate, {2, 1, 3});
    make("Ball", {5, 0, 0}).add_with<Collider>([](Collider& c) { c.set_sphere(1.2f); });
    const auto inside = [&](glm::vec3 p) {
        const glm::vec3 local = glm::inverse(crate.rotation()) * (p - crate.position());
        const bool in_crate = std::abs(local.x) <= 1.0f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 1.5f;
        return in_crate || glm::distance(p, glm::vec3(5, 0, 0)) <= 1.2f;
    };
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        // Around each shape from every side, aimed near its middle so that some rays graze and some miss.
        const float a = 0.37f * static_cast<float>(i);
        const float b = 0.61f * static_cast<float>(i);
        const glm::vec3 target(i % 2 == 0 ? 0.0f : 5.0f, 0, 0);
        const glm::vec3 origin =
            target + 8.0f * glm::vec3(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
        const glm::vec3 way = glm::normalize(target + 1.6f * glm::vec3(std::sin(3 * a), std::cos(5 * b), std::sin(7 * a)) - origin);
        const auto hit = engine.physics().raycast(origin, way, 20);
        SCOPED_TRACE(i);
        if (!hit) {
            for (float t = 0; t < 20; t += 0.01f) ASSERT_FALSE(inside(origin + way * t)) << t;
            continue;
        }
        ++hits;
        EXPECT_LT(glm::distance(hit->point, origin + way * hit->distance), 1e-4f);
        EXPECT_TRUE(inside(hit->point - hit->normal * 1e-3f));
        EXPECT_FALSE(inside(hit->point + hit->normal * 1e-3f));
        EXPECT_LT(glm::dot(hit->normal, way), 0.0f);
        for (float t = 0; t < hit->distance - 1e-3f; t += 0.01f) ASSERT_FALSE(inside(origin + way * t)) << t;
    }
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, 300);
    // From inside, as with Bullet's own ray, a shape is not hit; nor is one behind the origin.
    EXPECT_FALSE(engine.physics().raycast(crate.position(), {0, 0, 1}, 1.0f));
    EXPECT_FALSE(engine.physics().raycast({5, 0, 0}, {0, 1, 0}, 1.0f));
    EXPECT_FALSE(engine.physics().raycast({6, 1, 0}, {1, 1, 0}, 10.0f));
}

TEST_F(RaycastTest, StopsAtItsDistanceAndSeesWhereAScriptMovedAStaticOnceStepped) {
    Object& post = make("Post", {0, 0, 0});
    box(post, {1, 1, 1});
    EXPECT_FALSE(engine.physics().raycast({-5, 0, 0}, {1, 0, 0}, 4.0f));
    EXPECT_TRUE(engine.physics().raycast({-5, 0, 0}, {1, 0, 0}, 5.0f));
    post.set_position({0, 0, 10});
    run(3);
    EXPECT_FALSE(engine.physics().raycast({-5, 0, 0}, {1, 0, 0}, 100.0f));
    EXPECT_TRUE(engine.physics().raycast({-5, 0, 10}, {1, 0, 0}, 100.0f));
    // A static under a moved parent moves with it, however deep, and a turn moves it too.
    Object& kerb = make("Kerb", {0, 0, 30});
    Object& sign = engine.create("Sign", &engine.create("Pole", &kerb));
    box(sign, {1, 1, 1});
    run(1);
    ASSERT_TRUE(engine.physics().raycast({-5, 0, 30}, {1, 0, 0}, 100.0f));
    kerb.set_local_position({0, 0, 40});
    run(1);
    EXPECT_FALSE(engine.physics().raycast({-5, 0, 30}, {1, 0, 0}, 100.0f));
    EXPECT_TRUE(engine.physics().raycast({-5, 0, 40}, {1, 0, 0}, 100.0f));
    sign.set_local_position({3, 0, 0});
    sign.parent()->set_local_euler({0, 90, 0});
    run(1);
    EXPECT_TRUE(engine.physics().raycast({0, 0, 35}, {0, 0, 1}, 100.0f)) << "turned to stand 3 m down the road";
    EXPECT_FALSE(engine.physics().raycast({-5, 0, 40}, {1, 0, 0}, 100.0f));
}

TEST_F(RaycastTest, AStaticFollowsWhatMovesAnAncestorOnceStepped) {
    // A post 10 m along +X from its grandparent, which starts at the origin.
    struct Case {
        const char* change;
        std::function<void(Object& grandparent, Object& parent)> apply;
        glm::vec3 post_at;
    };
    const Case cases[] = {
        {"grandparent moved", [](Object& g, Object&) { g.set_position({0, 0, 20}); }, {10, 0, 20}},
        {"parent turned", [](Object&, Object& p) { p.set_local_euler({0, -90, 0}); }, {0, 0, 10}},
        {"parent scaled", [](Object&, Object& p) { p.set_local_scale(glm::vec3(2.0f)); }, {20, 0, 0}},
    };
    for (const Case& c : cases) {
        Object& grandparent = make(std::string("Grandparent ") + c.change, {0, 0, 0});
        Object& parent = engine.create("Parent", &grandparent);
        Object& post = engine.create("Post", &parent);
        post.set_local_position({10, 0, 0});
        box(post, {1, 1, 1});
        run(1);
        ASSERT_TRUE(engine.physics().raycast({10, 5, 0}, {0, -1, 0}, 10.0f)) << c.change;
        c.apply(grandparent, parent);
        run(1);
        EXPECT_FALSE(engine.physics().raycast({10, 5, 0}, {0, -1, 0}, 10.0f)) << c.change;
        EXPECT_TRUE(engine.physics().raycast(c.post_at + glm::vec3(0, 5, 0), {0, -1, 0}, 10.0f)) << c.change;
        engine.destroy(grandparent);
        run(1);
    }
}

TEST_F(RaycastTest, AStaticStillFollowsItsAncestorAfterItOrASiblingLeftTheWorld) {
    // The tree tells the world of a move only while it knows of a static below: leaving and coming
    // back, or a sibling going, must not make it forget the one that stays.
    struct Case {
        const char* before;
        std::function<void(Object& post, Object& sibling)> apply;
    };
    const Case cases[] = {
        {"nothing", [](Object&, Object&) {}},
        {"post disabled and enabled", [](Object& p, Object&) {
             p.get<Collider>()->set_enabled(false);
             p.get<Collider>()->set_enabled(true);
         }},
        {"post deactivated and activated", [](Object& p, Object&) {
             p.set_active(false);
             p.set_active(true);
         }},
        {"sibling destroyed", [this](Object&, Object& s) { engine.destroy(s); }},
        {"sibling disabled", [](Object&, Object& s) { s.get<Collider>()->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        Object& yard = make(std::string("Yard after ") + c.before, {0, 0, 0});
        Object& post = engine.create("Post", &yard);
        post.set_local_position({10, 0, 0});
        box(post, {1, 1, 1});
        Object& sibling = engine.create("Sibling", &yard);
        sibling.set_local_position({-10, 0, 0});
        box(sibling, {1, 1, 1});
        run(1);
        c.apply(post, sibling);
        // Two frames of 1/60 s hold at least one physics step.
        run(2);
        ASSERT_TRUE(engine.physics().raycast({10, 5, 0}, {0, -1, 0}, 10.0f)) << c.before;
        yard.set_position({0, 0, 20});
        run(2);
        EXPECT_FALSE(engine.physics().raycast({10, 5, 0}, {0, -1, 0}, 10.0f)) << c.before;
        EXPECT_TRUE(engine.physics().raycast({10, 5, 20}, {0, -1, 0}, 10.0f)) << c.before;
        engine.destroy(yard);
        run(1);
    }
}

TEST_F(RaycastTest, ATriggerRidingOnABodyFollowsItWhileNothingFixedMoves) {
    ground({400, 1, 40});
    box(make("Post", {-50, 1, 0}), {1, 1, 1});
    Object& cart = make("Cart", {0, 1, 0});
    body(cart, BodyType::kinematic);
    box(make("Sensor", {0, 2, 0}, &cart), {1, 1, 1}, true);
    run(2);
    for (const float x : {5.0f, 10.0f, 15.0f}) {
        cart.set_position({x, 1, 0});
        run(1);
        const auto hit = engine.physics().raycast({x, 10, 0}, {0, -1, 0}, 20.0f);
        ASSERT_TRUE(hit) << x;
        EXPECT_EQ(hit->object->name(), "Sensor") << x;
        EXPECT_NEAR(hit->distance, 7.5f, 1e-3f) << x;
    }
}

TEST_F(RaycastTest, ObjectsOfEverySizeAreHitOverAllTheGroundTheyCover) {
    // From a box of a few metres to slabs of hundreds and thousands, laid across the lines between
    // the cells colliders are filed in, each higher than the ones it overlaps.
    struct Slab {
        const char* name;
        glm::vec2 centre;
        glm::vec2 size;
        float top;
    };
    const Slab slabs[] = {
        {"Country", {-300, 200}, {3000, 2600}, 0.0f},
        {"Tile", {128, -128}, {200, 200}, 1.0f},
        {"Road", {-256, 60}, {600, 12}, 2.0f},
        {"Lane", {300, 7}, {90, 4}, 3.0f},
        {"Kiosk", {0, 0}, {3, 3}, 4.0f},
    };
    std::vector<Object*> made;
    for (const Slab& slab : slabs) {
        made.push_back(&make(slab.name, {slab.centre.x, slab.top - 0.5f, slab.centre.y}));
        box(*made.back(), {slab.size.x, 1.0f, slab.size.y});
    }
    const auto expect_hits = [&](glm::vec2 offset) {
        for (const Slab& slab : slabs) {
            for (const glm::vec2 side : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
                const glm::vec2 at = offset + slab.centre + side * (slab.size / 2.0f - 0.25f);
                SCOPED_TRACE(testing::Message() << slab.name << " at " << at.x << ", " << at.y);
                const auto hit = engine.physics().raycast({at.x, 10, at.y}, {0, -1, 0}, 20.0f);
                ASSERT_TRUE(hit);
                // A higher slab over the same ground may be hit first, never a lower one.
                if (hit->object->name() == slab.name) EXPECT_NEAR(hit->distance, 10.0f - slab.top, 1e-3f);
                else EXPECT_LT(hit->distance, 10.0f - slab.top);
            }
        }
    };
    run(1);
    expect_hits({0, 0});
    // Moved by a script, each is filed again where it went, several cells of every size away.
    const glm::vec2 offset{300, -200};
    for (Object* object : made) object->set_position(object->position() + glm::vec3(offset.x, 0, offset.y));
    run(1);
    expect_hits(offset);
}

TEST_F(RaycastTest, EveryMovingBodyIsSeenWhereItWentAfterOthersLeftTheWorld) {
    // Bullet fills the gap a leaving object makes with its last one: the bodies' bounds are still
    // all brought up to date.
    ground({400, 1, 40});
    std::vector<Object*> carts;
    for (int i = 0; i < 5; ++i) {
        carts.push_back(&make("Cart" + std::to_string(i), {10.0f * static_cast<float>(i), 1, 0}));
        body(*carts.back(), i % 2 == 0 ? BodyType::kinematic : BodyType::dynamic);
        box(*carts.back(), {1, 1, 1});
    }
    box(make("Post", {-30, 1, 0}), {1, 1, 1});
    run(1);
    engine.destroy(*carts[0]);
    carts[3]->set_active(false);
    carts[3]->set_active(true);
    for (const float z : {8.0f, 16.0f}) {
        for (std::size_t i = 1; i < carts.size(); ++i) carts[i]->set_position({10.0f * static_cast<float>(i), 1, z});
        run(1);
        for (std::size_t i = 1; i < carts.size(); ++i) {
            const auto hit = engine.physics().raycast({10.0f * static_cast<float>(i), 10, z}, {0, -1, 0}, 20.0f);
            ASSERT_TRUE(hit) << i << " at " << z;
            EXPECT_EQ(hit->object, carts[i]) << z;
        }
    }
}

TEST_F(RaycastTest, AKeptHitReadsAsGoneOnceWhatItMetIsDestroyed) {
    ground({100, 1, 4});
    Object& cart = make("Cart", {0, 3, 0});
    box(make("Roof", {0, 4, 0}, &cart), {1, 1, 1});
    body(cart, BodyType::kinematic);
    run(1);
    const KeptRayHit hit = KeptRayHit::of(engine.physics().raycast({0, 10, 0}, {0, -1, 0}, 20));
    ASSERT_TRUE(hit.hit());
    EXPECT_EQ(hit.object.get(), cart.find_child("Roof"));
    EXPECT_EQ(hit.body_object.get(), &cart);
    engine.destroy(cart);
    run(1);
    EXPECT_FALSE(hit.hit());
    EXPECT_EQ(hit.object.get(), nullptr);
    EXPECT_EQ(hit.body_object.get(), nullptr);
    EXPECT_FALSE(KeptRayHit::of(std::nullopt).hit());
}

}  // namespace
}  // namespace bw::test
