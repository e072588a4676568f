/*
 * Checks the geometry behind the interface without a renderer: partial fills are judged by the
 * area and vertex positions of the mesh they produce, and window scaling by plain arithmetic on
 * sizes. The fill tests share two rectangles, a square and a wide one, because a radial sweep has
 * to come out right on both shapes.
 */
#include "app/render/UiMesh.h"
#include "app/render/UiScale.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

const ScreenRect square{{100, 100}, {200, 200}};
const ScreenRect wide{{0, 0}, {300, 100}};

// Gives the covered share of the rectangle, so 0.3 of the 300 by 100 one means a mesh area of 9000
// out of 30000.
float filled(const ScreenRect& rect, FillMethod method, float amount) {
    UiMesh mesh;
    mesh.fill(rect, {1, 1, 1, 1}, 0.0f, method, amount);
    return mesh.area() / (rect.size.x * rect.size.y);
}

TEST(UiFill, HorizontalFillsFromTheLeft) {
    EXPECT_NEAR(filled(wide, FillMethod::horizontal, 0.3f), 0.3f, 1e-4f);
    UiMesh mesh;
    mesh.fill(wide, {1, 1, 1, 1}, 0.0f, FillMethod::horizontal, 0.3f);
    // The left edge is at 0 and the width is 300, so 0.3 ends at x = 90.
    for (const UiVertex& v : mesh.vertices()) EXPECT_LE(v.position.x, 90.0f + 1e-3f);
}

TEST(UiFill, RadialSweepsClockwiseFromTheTop) {
    EXPECT_NEAR(filled(square, FillMethod::radial, 0.125f), 0.125f, 1e-4f);
    EXPECT_NEAR(filled(square, FillMethod::radial, 0.25f), 0.25f, 1e-4f);
    EXPECT_NEAR(filled(square, FillMethod::radial, 0.5f), 0.5f, 1e-4f);
    EXPECT_NEAR(filled(wide, FillMethod::radial, 0.25f), 0.25f, 1e-4f);
    EXPECT_NEAR(filled(wide, FillMethod::radial, 0.75f), 0.75f, 1e-4f);
    // A quarter lies in the top-right quadrant.
    UiMesh mesh;
    mesh.fill(square, {1, 1, 1, 1}, 0.0f, FillMethod::radial, 0.25f);
    for (const UiVertex& v : mesh.vertices()) {
        // The square starts at 100 and is 200 wide, so its centre is (200, 200); y grows upwards
        // here.
        EXPECT_GE(v.position.x, 200.0f - 1e-3f);
        EXPECT_GE(v.position.y, 200.0f - 1e-3f);
    }
}

TEST(UiFill, EmptyAndFullAndInvisible) {
    EXPECT_EQ(filled(square, FillMethod::radial, 0.0f), 0.0f);
    EXPECT_NEAR(filled(square, FillMethod::radial, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(filled(square, FillMethod::none, 0.2f), 1.0f, 1e-5f);
    UiMesh mesh;
    // Neither a fill with zero alpha nor a box of zero width may leave vertices behind.
    mesh.fill(square, {1, 1, 1, 0}, 0.0f, FillMethod::horizontal, 0.5f);
    mesh.box({{0, 0}, {0, 50}}, {1, 1, 1, 1}, 0.0f);
    EXPECT_TRUE(mesh.vertices().empty());
}

TEST(UiScale, TheReferenceLayoutFitsEveryWindow) {
    struct Case {
        glm::ivec2 window;
        float factor;
    };
    // The factor is the smaller of width / 1280 and height / 720. For 1024x768 that is min(0.8,
    // 1.07) = 0.8, which gives a 1280x960 layout: the spare room goes to the height, and nothing
    // drops below the reference size.
    const Case cases[] = {{{1280, 720}, 1.0f}, {{640, 360}, 0.5f},  {{3840, 2160}, 3.0f},
                          {{1024, 768}, 0.8f}, {{2560, 1080}, 1.5f}, {{720, 1280}, 0.5625f}};
    for (const Case& c : cases) {
        const UiScale scale = UiScale::for_window(c.window);
        EXPECT_FLOAT_EQ(scale.factor, c.factor) << c.window.x << "x" << c.window.y;
        EXPECT_GE(scale.layout.width, UiScale::reference_width) << c.window.x << "x" << c.window.y;
        EXPECT_GE(scale.layout.height, UiScale::reference_height) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(scale.layout.width * scale.factor, c.window.x, 1.0f);
        EXPECT_NEAR(scale.layout.height * scale.factor, c.window.y, 1.0f);
    }
}

}  // namespace
}  // namespace bw
