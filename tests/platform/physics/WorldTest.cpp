/*
 * Tests the physics world as a whole: a scene repeats exactly, a body kept across a scene change
 * carries on in the next world, and stacks stay put while fixed colliders come and go. For
 * repeatability, build_drop sets up the scene, run_drop loads and steps it, and hash_poses folds
 * the final poses into one number to compare. The other tests judge by resting heights, trigger
 * reports and ray hits.
 */
#include "PhysicsScene.h"

#include <cstdint>
#include <cstring>

namespace bw::test {
namespace {

using WorldTest = PhysicsScene;

/// A few boxes tumbling onto the ground and each other through a trigger.
void build_drop(Engine& engine) {
    Object& ground = engine.create("Ground");
    ground.set_position({0, -0.5f, 0});
    ground.add_with<Collider>([](Collider& c) { c.set_box({20, 1, 20}); });
    Object& zone = engine.create("Zone");
    zone.set_position({0, 1, 0});
    zone.add_with<Collider>([](Collider& c) {
        c.set_box({3, 2, 3});
        c.set_trigger(true);
    });
    for (int i = 0; i < 6; ++i) {
        Object& crate = engine.create("Crate" + std::to_string(i));
        // The small sideways offsets make the bodies strike each other off centre as they land.
        // Crate 4, for example, starts at (0.3, 5.4, 0).
        crate.set_position({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
        crate.set_local_euler({10.0f * static_cast<float>(i), 25.0f * static_cast<float>(i), 0});
        crate.add<RigidBody>();
        crate.add_with<Collider>([i](Collider& c) {
            if (i % 2 == 0) c.set_box({1, 0.6f, 0.8f});
            else c.set_sphere(0.4f);
        });
    }
}

// Works on the raw bits of each float, so a difference in the last bit changes the result. The
// order of the roots counts too, and child objects are not covered.
std::uint64_t hash_poses(const Engine& engine) {
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (const auto& root : engine.roots()) {
        const glm::vec3 p = root->position();
        const glm::quat q = root->rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
    }
    return hash;
}

// Frames of 1/60 s do not line up with the 0.02 s physics step, so the handling of time left over
// between steps is part of what gets compared.
std::uint64_t run_drop(Engine& engine, int frames) {
    engine.load_scene("Drop");
    for (int i = 0; i < frames; ++i) engine.frame(1.0 / 60);
    return hash_poses(engine);
}

TEST_F(WorldTest, SameSceneRepeatsBitForBitInAFreshEngineAndOnReload) {
    const auto fresh_run = [] {
        Engine fresh;
        fresh.scenes().add({"Drop", 0, build_drop, {}});
        return run_drop(fresh, 240);
    };
    const std::uint64_t first = fresh_run();
    EXPECT_EQ(fresh_run(), first);

    engine.scenes().add({"Drop", 0, build_drop, {}});
    const std::uint64_t at_start = run_drop(engine, 1);
    // Shows that the hash does react to motion; a constant one would pass the equality checks.
    EXPECT_NE(at_start, first);
    EXPECT_EQ(run_drop(engine, 240), first);
    // This reload follows a full drop, whereas the one before followed a single frame; neither
    // past may leak into the result.
    EXPECT_EQ(run_drop(engine, 240), first);
}

TEST_F(WorldTest, BodySurvivingASceneChangeIsInTheNewWorld) {
    engine.scenes().add({"Street", 0,
                         [this](Engine&) {
                             ground();
                             Object& bus = make("Bus", {0, 1, 0});
                             bus.keep_across_scenes();
                             body(bus, BodyType::dynamic);
                             box(bus, {1, 1, 1});
                             listen(bus);
                         },
                         {}});
    engine.scenes().add({"Depot", 1,
                         [this](Engine&) {
                             Object& floor = make("Floor", {0, -5.5f, 0});
                             box(floor, {40, 1, 40});
                             // The floor's top is at -5.0 and the bay reaches from there to -4.4,
                             // so a bus resting on the floor is inside the trigger.
                             Object& bay = make("Bay", {0, -4.7f, 0});
                             box(bay, {4, 0.6f, 4}, true);
                             listen(bay);
                         },
                         {}});
    engine.load_scene("Street");
    run(60);
    Object* bus = engine.find("Bus");
    ASSERT_NE(bus, nullptr);
    // Half the height of the 1 m box above the ground's top at y = 0.
    EXPECT_NEAR(bus->position().y, 0.5f, 0.02f);

    engine.load_scene("Depot");
    run(120);
    // The same address shows that the object itself survived and was not built anew.
    ASSERT_EQ(engine.find("Bus"), bus);
    EXPECT_EQ(engine.find("Ground"), nullptr);
    EXPECT_NEAR(bus->position().y, -4.5f, 0.02f);
    EXPECT_EQ(count("Bay enter Bus"), 1);
    EXPECT_EQ(count("Bus enter Bay"), 1);
    const auto hit = engine.physics().raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, bus);
}

// Islands are numbered over the bodies alone, so bodies filed between fixed colliders, and refiled when
// a collider leaves the world, must still be solved with their own contacts.
TEST_F(WorldTest, StacksAmongFixedCollidersRestWhereBuiltAsCollidersComeAndGo) {
    ground({80.0f, 1.0f, 80.0f});
    std::vector<Object*> posts;
    const auto post = [&] {
        // Post n stands at x = -30 + 2n, in a row at z = 20 that is clear of the crates at x = -8
        // and 8.
        const float x = -30.0f + 2.0f * static_cast<float>(posts.size());
        posts.push_back(&make("Post", {x, 1.0f, 20.0f}));
        box(*posts.back(), {0.3f, 2.0f, 0.3f});
    };
    std::vector<Object*> crates;
    for (int stack = 0; stack < 2; ++stack) {
        for (int level = 0; level < 3; ++level) {
            post();
            crates.push_back(&make("Crate", {-8.0f + 16.0f * stack, 0.5f + 1.0f * level, 0.0f}));
            body(*crates.back(), BodyType::dynamic);
            box(*crates.back(), {1.0f, 1.0f, 1.0f});
        }
    }
    post();
    const auto resting = [&] {
        for (std::size_t i = 0; i < crates.size(); ++i) {
            // Crates were added three to a stack, so i % 3 is the level: crate 4 is level 1 of the
            // second stack, at y = 1.5.
            EXPECT_NEAR(crates[i]->position().y, 0.5f + 1.0f * static_cast<float>(i % 3), 0.02f) << "crate " << i;
        }
    };
    run(120);
    resting();
    // Bullet fills a leaving object's place with its last one, so the bodies' order changes.
    engine.destroy(*posts[1]);
    // The destroyed post's pointer stays in the vector and must not be followed, but it still
    // counts, so the new post gets a fresh place.
    post();
    run(180);
    resting();
}

}  // namespace
}  // namespace bw::test
