#include "app/render/RoadLayout.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

/// A road along Z through x = 0 and one along X through z = 0, both 100 m long and 10 m wide.
RoadLayout crossing() {
    return RoadLayout({{{0, -50}, {0, 1}, 100, 5, 0}, {{-50, 0}, {1, 0}, 100, 5, 0}});
}

TEST(RoadLayout, MarkingsStopWhereTheOtherRoadCrosses) {
    const RoadLayout layout = crossing();
    const std::vector<RoadSpan> expected{{0, 45}, {55, 100}};
    EXPECT_EQ(layout.open_spans(0), expected);
    EXPECT_EQ(layout.open_spans(1), expected);
}

TEST(RoadLayout, PavementsMeetAtTheCornersWithoutOverlapping) {
    const RoadLayout layout = crossing();
    // The first road's pavements run to the crossing road's edge; the second's stop short of the
    // first road's pavements, so the corner squares belong to one pavement each.
    const float w = RoadLayout::pavement_width;
    EXPECT_EQ(layout.pavement_spans(0), (std::vector<RoadSpan>{{0, 45}, {55, 100}}));
    EXPECT_EQ(layout.pavement_spans(1), (std::vector<RoadSpan>{{0, 45 - w}, {55 + w, 100}}));
}

TEST(RoadLayout, RoadsThatDoNotMeetLeaveEachOtherAlone) {
    // Parallel, and a perpendicular one that ends short of the first.
    const RoadLayout layout({{{0, 0}, {0, 1}, 100, 5, 0}, {{20, 0}, {0, 1}, 100, 5, 0}, {{-60, 50}, {1, 0}, 40, 5, 0}});
    EXPECT_EQ(layout.open_spans(0), (std::vector<RoadSpan>{{0, 100}}));
    EXPECT_EQ(layout.open_spans(1), (std::vector<RoadSpan>{{0, 100}}));
    EXPECT_EQ(layout.open_spans(2), (std::vector<RoadSpan>{{0, 40}}));
}

TEST(RoadLayout, NothingIsLaidInsideAJunction) {
    const RoadLayout layout = crossing();
    for (const Part& part : layout.parts()) {
        // The part's extent on the ground, whichever way it is turned.
        glm::vec2 half{0.0f};
        for (int column = 0; column < 3; ++column) {
            half += glm::abs(glm::vec2(part.model[column].x, part.model[column].z)) * 0.5f;
        }
        const glm::vec2 centre(part.model[3].x, part.model[3].z);
        const bool inside = std::abs(centre.x) - half.x < 5.0f - 1e-3f && std::abs(centre.y) - half.y < 5.0f - 1e-3f;
        EXPECT_FALSE(inside) << "a part at " << centre.x << ", " << centre.y << " enters the crossing";
        EXPECT_FALSE(part.casts_shadow);
    }
}

}  // namespace
}  // namespace bw
