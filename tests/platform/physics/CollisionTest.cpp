#include "PhysicsScene.h"

#include <algorithm>
#include <cmath>

namespace bw::test {
namespace {

using CollisionTest = PhysicsScene;

TEST_F(CollisionTest, EnterOncePerStartOfContactOnBothSides) {
    listen(ground());
    Object& crate = make("Crate", {0, 1.5f, 0});
    RigidBody& crate_body = body(crate, BodyType::dynamic);
    box(crate, {1, 1, 1});
    Recorder& crate_ears = listen(crate);
    // Resting on the ground for a while must not start the contact again.
    run(120);
    EXPECT_EQ(reports(), (std::vector<std::string>{"Ground hit Crate", "Crate hit Ground"}));
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    const Collision& hit = crate_ears.last_hit;
    EXPECT_EQ(hit.collider, engine.find("Ground")->get<Collider>());
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    // A 1 m fall, give or take the step the contact is seen in.
    EXPECT_NEAR(hit.relative_speed, std::sqrt(2 * 9.81f * 1.0f), 0.3f);

    crate.set_position({0, 1.5f, 0});
    crate_body.set_linear_velocity({0, 0, 0});
    run(120);
    EXPECT_EQ(count("Ground hit Crate"), 2);
    EXPECT_EQ(count("Crate hit Ground"), 2);
}

TEST_F(CollisionTest, BallRollingAlongTheGroundKeepsTouchingIt) {
    listen(ground());
    // The shell on a child object makes the body a compound, whose contact with the ground is the fragile one.
    Object& ball = make("Ball", {0, 0.5f, 0});
    body(ball, BodyType::dynamic).set_linear_velocity({3, 0, 0});
    make("Shell", {0, 0.5f, 0}, &ball).add_with<Collider>([](Collider& c) { c.set_sphere(0.5f); });
    listen(ball);
    float lowest = ball.position().y;
    for (int i = 0; i < 300; ++i) {
        run(1);
        lowest = std::min(lowest, ball.position().y);
    }
    ASSERT_GT(ball.position().x, 5.0f);
    EXPECT_EQ(reports(), (std::vector<std::string>{"Ground hit Shell", "Ball hit Ground"}));
    EXPECT_GT(lowest, 0.49f);
}

TEST_F(CollisionTest, HeldBodyMovedIntoAStaticOneNeitherReportsNorIsPushed) {
    Object& wall = make("Wall", {0, 0, 0});
    box(wall, {1, 4, 4});
    listen(wall);
    Object& ram = make("Ram", {3, 0, 0});
    body(ram, BodyType::kinematic);
    ram.add_with<Collider>([](Collider& c) { c.set_sphere(0.5f); });
    listen(ram);
    run(5);
    ram.set_position({0.9f, 0, 0});
    run(30);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(ram.position(), glm::vec3(0.9f, 0, 0));
}

TEST_F(CollisionTest, HeldBodyDrivenIntoACrateHitsItAndCarriesItAtItsOwnSpeed) {
    ground({200, 1, 40});
    Object& crate = make("Crate", {4, 0.5f, 0});
    RigidBody& crate_body = body(crate, BodyType::dynamic);
    box(crate, {1, 1, 1});
    listen(crate);
    Object& ram = make("Ram", {0, 0.5f, 0});
    body(ram, BodyType::kinematic);
    box(ram, {1, 1, 1});
    // A collider that leaves hands its place in Bullet's list to the last object: the held body's
    // motion must still be saved in the new order.
    Object& post = make("Post", {-20, 0.5f, 0});
    box(post, {1, 1, 1});
    const auto step = [&] { engine.frame(Clock::fixed_delta_time); };
    step();
    engine.destroy(post);
    constexpr float speed = 5.0f;
    for (int i = 0; i < 60; ++i) {
        ram.set_position(ram.position() + glm::vec3(speed * static_cast<float>(Clock::fixed_delta_time), 0, 0));
        step();
    }
    EXPECT_EQ(count("Crate hit Ram"), 1);
    EXPECT_GT(crate.position().x, ram.position().x + 0.9f);
    EXPECT_NEAR(crate_body.linear_velocity().x, speed, 1.0f) << "pushed at the held body's speed";
}

}  // namespace
}  // namespace bw::test
