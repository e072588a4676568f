#include "PhysicsScene.h"

#include <cmath>
#include <limits>

namespace bw::test {
namespace {

using HeightFieldTest = PhysicsScene;

/// A grid of `columns` x `rows` points whose height rises `rise` metres for each metre along +X of
/// the grid's own space, `spacing` metres apart.
std::vector<float> slope(int columns, int rows, float spacing, float rise) {
    std::vector<float> heights;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            heights.push_back(rise * spacing * (static_cast<float>(column) - static_cast<float>(columns - 1) / 2));
        }
    }
    return heights;
}

struct Refused {
    const char* why;
    std::vector<float> heights;
    int columns;
    int rows;
    float spacing;
};

TEST_F(HeightFieldTest, RefusesAGridThatIsNotWholeOrFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> four{0, 1, 2, 3};
    const Refused cases[] = {
        {"a height missing", {0, 1, 2}, 2, 2, 1.0f},
        {"a height too many", {0, 1, 2, 3, 4}, 2, 2, 1.0f},
        {"one column", {0, 1}, 1, 2, 1.0f},
        {"one row", {0, 1}, 2, 1, 1.0f},
        {"no points", {}, 0, 0, 1.0f},
        {"negative sizes", four, -2, -2, 1.0f},
        {"no spacing", four, 2, 2, 0.0f},
        {"a negative spacing", four, 2, 2, -1.0f},
        {"a spacing not a number", four, 2, 2, nan},
        {"an endless spacing", four, 2, 2, inf},
        {"a height not a number", {0, nan, 2, 3}, 2, 2, 1.0f},
        {"an endless height", {0, 1, -inf, 3}, 2, 2, 1.0f},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.why);
        logs.clear();
        Collider& collider = box(make("Field", {0, 0, 0}), {2, 2, 2});
        collider.set_height_field(c.heights, c.columns, c.rows, c.spacing);
        EXPECT_TRUE(logged("height field"));
        EXPECT_EQ(collider.shape(), ColliderShape::box);
        EXPECT_EQ(collider.size(), glm::vec3(2.0f));
        engine.destroy(collider.object());
        run(1);
    }
}

TEST_F(HeightFieldTest, RaysMeetTheGroundAtItsHeightAndSlope) {
    // 40 m by 20 m, rising half a metre a metre along X, its middle at (5, 1, 3).
    Object& field = make("Field", {5, 1, 3});
    Collider& collider = field.add<Collider>();
    collider.set_height_field(slope(21, 11, 2.0f, 0.5f), 21, 11, 2.0f);
    EXPECT_EQ(collider.shape(), ColliderShape::height_field);
    EXPECT_EQ(collider.size(), glm::vec3(40.0f, 20.0f, 20.0f));
    run(1);
    const glm::vec3 up_slope = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.0f));
    for (const glm::vec2 at : {glm::vec2(5, 3), glm::vec2(-12.3f, 9.1f), glm::vec2(22.7f, -6.4f)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        const auto hit = engine.physics().raycast({at.x, 40, at.y}, {0, -1, 0}, 80);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, &field);
        EXPECT_NEAR(hit->point.y, 1.0f + 0.5f * (at.x - 5.0f), 1e-3f);
        EXPECT_NEAR(glm::dot(hit->normal, up_slope), 1.0f, 1e-4f);
    }
    // Past its edge there is nothing.
    EXPECT_FALSE(engine.physics().raycast({26, 40, 3}, {0, -1, 0}, 80));

    // Each square is split from its (+X, -Z) corner to its (-X, +Z) one: a raised (+X, +Z) corner
    // leaves the square's middle, on that split, at the height of the other two.
    Object& bump = make("Bump", {100, 0, 0});
    bump.add<Collider>().set_height_field({0, 0, 0, 2}, 2, 2, 4.0f);
    run(1);
    const auto middle = engine.physics().raycast({100, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(middle);
    EXPECT_NEAR(middle->point.y, 0.0f, 1e-3f);
    const auto raised = engine.physics().raycast({101, 10, 1}, {0, -1, 0}, 20);
    ASSERT_TRUE(raised);
    EXPECT_NEAR(raised->point.y, 1.0f, 1e-3f);
}

TEST_F(HeightFieldTest, BodiesRestOnItAndABodyCannotHoldOne) {
    make("Field", {0, 0, 0}).add<Collider>().set_height_field(std::vector<float>(11 * 11, 2.0f), 11, 11, 1.0f);
    Object& crate = make("Crate", {1.3f, 5, -2.2f});
    box(crate, {1, 1, 1});
    body(crate, BodyType::dynamic);
    listen(crate);
    run(120);
    EXPECT_NEAR(crate.position().y, 2.5f, 0.05f);
    EXPECT_EQ(count("Crate hit Field"), 1);

    Object& cart = make("Cart", {20, 3, 0});
    body(cart, BodyType::kinematic);
    cart.add<Collider>().set_height_field({0, 0, 0, 0}, 2, 2, 1.0f);
    EXPECT_TRUE(logged("height field collider of Cart"));
    run(1);
    EXPECT_FALSE(engine.physics().raycast({20, 10, 0}, {0, -1, 0}, 20));
}

}  // namespace
}  // namespace bw::test
