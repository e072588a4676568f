/*
 * Checks three widgets through an Engine: a label's text, an image's fill amount and a slider's
 * value. The label and fill tests listen to the engine's trace and collect one kind of event, so a
 * change must be traced and a repeat must not. The slider tests share a fixture whose change
 * handler records the values it is given. Inputs outside the allowed range, NaN and infinity among
 * them, must be stored as a value inside it.
 */
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bw {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

TEST(LabelTest, TracesEachChangeOfTextButNotRepeatsOrSceneBuilding) {
    Engine engine;
    std::vector<Trace::Fields> lines;
    engine.trace().set_listener([&](const Trace::Fields& line) {
        if (line["ev"] == "label") lines.push_back(line);
    });
    engine.scenes().add({"Menu",
                         0,
                         [](Engine& e) {
                             Object& hud = e.create("Hud");
                             // Set while the scene is being built, so this first text must leave
                             // no trace line; the listener is already in place and would catch
                             // one.
                             e.create("balance", &hud).add<Label>().set_text("10000");
                         },
                         {}});
    engine.load_scene("Menu");
    engine.frame(1.0 / 60);
    Label& balance = *engine.find("balance")->get<Label>();
    ASSERT_EQ(balance.text(), "10000");

    balance.set_text("10000");
    balance.set_text("10500");
    balance.set_text("10500");
    balance.object().set_active(false);
    // Hiding the object must not silence the trace: with "10500" this empty text makes up the two
    // lines expected.
    balance.set_text("");

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["path"], "Hud/balance");
    EXPECT_EQ(lines[0]["text"], "10500");
    EXPECT_EQ(lines[1]["text"], "");
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
    Engine engine;
    Image& gauge = engine.create("fuel").add<Image>();
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through; here it has to become 0.
    const std::vector<std::pair<float, float>> cases{{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f},    {0.0f, 0.0f},
                                                     {1.0f, 1.0f},   {nan, 0.0f},   {infinity, 1.0f}};
    for (const auto& [given, kept] : cases) {
        gauge.set_fill_amount(given);
        EXPECT_EQ(gauge.fill_amount(), kept) << "given " << given;
    }
}

TEST(ImageTest, FillIsTracedOncePerHundredthItCrosses) {
    Engine engine;
    std::vector<double> traced;
    engine.trace().set_listener([&](const Trace::Fields& line) {
        if (line["ev"] == "fill") traced.push_back(line["value"]);
    });
    Image& gauge = engine.create("fuel").add<Image>();
    // A fuel gauge drains in small steps every frame; only whole hundredths reach the trace.
    for (float fill = 1.0f; fill > 0.969f; fill -= 0.0011f) gauge.set_fill_amount(fill);
    gauge.set_fill_amount(1.0f);
    // The loop ends near 0.9692 after 28 steps of 0.0011. Cutting that down to its hundredth would
    // add 0.96, which must not appear. The opening 1.0 leaves no line, while the jump back to 1.0
    // does.
    EXPECT_EQ(traced, (std::vector<double>{0.99, 0.98, 0.97, 1.0}));
}

class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        // The range is set before the handler is bound, so changes starts empty for each test.
        slider.set_range(0.0f, 10.0f);
        slider.set_on_change([this](float value) { changes.push_back(value); });
    }
    Engine engine;
    Slider& slider = engine.create("volume").add<Slider>();
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsClampedToTheRange) {
    const std::vector<std::pair<float, float>> cases{{4.5f, 4.5f},   {12.0f, 10.0f}, {-1.0f, 0.0f},
                                                     {10.0f, 10.0f}, {nan, 0.0f},    {-infinity, 0.0f}};
    for (const auto& [given, kept] : cases) {
        slider.set_value(given);
        EXPECT_EQ(slider.value(), kept) << "given " << given;
    }
}

TEST_F(SliderTest, ChangeHandlerRunsOnlyWhenTheStoredValueMoves) {
    slider.set_value(12.0f);
    slider.set_value(11.0f);  // still 10 after clamping
    slider.set_value(10.0f);
    slider.set_value(3.0f);

    EXPECT_EQ(changes, (std::vector<float>{10.0f, 3.0f}));
}

TEST_F(SliderTest, NarrowingTheRangePullsTheValueIn) {
    slider.set_value(8.0f);
    slider.set_range(2.0f, 5.0f);
    EXPECT_EQ(slider.value(), 5.0f);
    EXPECT_FLOAT_EQ(slider.normalized_value(), 1.0f);

    slider.set_range(6.0f, 1.0f);  // a max below min collapses the range onto min
    EXPECT_EQ(slider.max(), 6.0f);
    EXPECT_EQ(slider.value(), 6.0f);
    // Min and max are both 6 here, so the plain formula (6 - 6) / (6 - 6) would give NaN; the
    // result must be 0.
    EXPECT_EQ(slider.normalized_value(), 0.0f);
    EXPECT_EQ(changes, (std::vector<float>{8.0f, 5.0f, 6.0f}));
}

}  // namespace
}  // namespace bw
