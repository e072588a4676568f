/*
 * Checks that `RectTransform` turns anchors, pivot, size and position into the expected screen
 * rectangle, measured from the bottom left corner. The fixture builds a canvas, a panel and three
 * widgets once, and the tests then vary the screen, the parent chain or the panel's size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <ostream>

namespace bw {

// Stands outside the unnamed namespace, beside `ScreenRect`, so that GoogleTest finds it.
void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << "{min (" << rect.min.x << ", " << rect.min.y << "), size (" << rect.size.x << ", " << rect.size.y << ")}";
}

namespace {

// A canvas that fills the screen, a panel inset by 20 px on every side, and three widgets in it.
class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() {
        canvas.set_anchors({0, 0}, {1, 1});
        canvas.set_size({0, 0});
        panel.set_anchors({0, 0}, {1, 1});
        // On stretched anchors the size is added to the parent's, so -40 leaves 20 px free on
        // either side.
        panel.set_size({-40, -40});
        centred.set_size({200, 100});
        centred.set_anchored_position({0, 50});
        corner.set_anchors({1, 1}, {1, 1});
        corner.set_pivot({1, 1});
        corner.set_size({64, 64});
        // On a 1280x720 screen the panel's top right is (1260, 700). Moving by -10 gives (1250,
        // 690), and the pivot there puts the minimum 64 lower, at (1186, 626).
        corner.set_anchored_position({-10, -10});
        bar.set_anchors({0, 0}, {1, 0});
        bar.set_pivot({0.5f, 0});
        bar.set_size({-20, 30});
        bar.set_anchored_position({0, 5});
    }

    RectTransform& rect(const char* name, Object* parent) { return engine.create(name, parent).add<RectTransform>(); }

    Engine engine;
    // Parents must be declared before their children, since each initialiser uses the one above.
    RectTransform& canvas = rect("Canvas", nullptr);
    RectTransform& panel = rect("panel", &canvas.object());
    RectTransform& centred = rect("title", &panel.object());
    RectTransform& corner = rect("pause", &panel.object());
    RectTransform& bar = rect("fuel", &panel.object());
};

struct Expected {
    Screen screen;
    ScreenRect panel, centred, corner, bar;
};

TEST_F(RectTransformTest, LayoutFollowsTheScreenSize) {
    const Expected cases[] = {
        {{1280, 720},
         {{20, 20}, {1240, 680}},
         {{540, 360}, {200, 100}},
         {{1186, 626}, {64, 64}},
         {{30, 25}, {1220, 30}}},
        {{720, 1280},
         {{20, 20}, {680, 1240}},
         {{260, 640}, {200, 100}},
         {{626, 1186}, {64, 64}},
         {{30, 25}, {660, 30}}},
    };
    for (const Expected& expected : cases) {
        // The widgets are already built, so their rectangles must follow a later change of screen.
        engine.screen() = expected.screen;
        SCOPED_TRACE(testing::Message() << expected.screen.width << "x" << expected.screen.height);
        EXPECT_EQ(canvas.screen_rect(),
                  (ScreenRect{{0, 0}, {float(expected.screen.width), float(expected.screen.height)}}));
        EXPECT_EQ(panel.screen_rect(), expected.panel);
        EXPECT_EQ(centred.screen_rect(), expected.centred);
        EXPECT_EQ(corner.screen_rect(), expected.corner);
        EXPECT_EQ(bar.screen_rect(), expected.bar);
    }
}

TEST_F(RectTransformTest, PlainObjectsBetweenWidgetsDoNotBreakTheChain) {
    Object& group = engine.create("group", &panel.object());
    RectTransform& icon = rect("icon", &group);
    icon.set_anchors({0, 0}, {0, 0});
    icon.set_pivot({0, 0});
    icon.set_size({10, 10});

    // `group` has no rectangle, so the icon is placed against the panel's corner at (20, 20).
    EXPECT_EQ(icon.screen_rect(), (ScreenRect{{20, 20}, {10, 10}}));
}

TEST_F(RectTransformTest, InsetWiderThanTheParentCollapsesToNothing) {
    // 1280 - 2000 would be -720 wide. The width stops at 0 and the rectangle stays at the centre,
    // x = 640.
    panel.set_size({-2000, -40});

    EXPECT_EQ(panel.screen_rect().size.x, 0.0f);
    EXPECT_EQ(panel.screen_rect().min.x, 640.0f);
}

}  // namespace
}  // namespace bw
