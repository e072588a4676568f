/*
 * Checks how fingers reach the interface: each pointer id is followed by itself from down through
 * move to up, and the topmost visible thing under it decides whether a button, a slider or a
 * blocking panel gets it. The fixture builds widgets at fixed positions under one canvas and binds
 * buttons to a script whose flags and counter show what was called. Creation order matters in
 * these tests, because among siblings the later widget lies on top.
 */
#include "app/window/PointerRouter.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// The flags show what is held at this moment, and clicks counts completed presses, so a release
// can be told apart from a click.
class Pedals : public Script<Pedals> {
public:
    static constexpr const char* script_name = "Pedals";
    static void describe(ScriptBuilder<Pedals>& s) {
        s.method("GasDown", &Pedals::GasDown)
            .method("GasUp", &Pedals::GasUp)
            .method("SteerDown", &Pedals::SteerDown)
            .method("SteerUp", &Pedals::SteerUp)
            .method("Click", &Pedals::Click);
    }
    void GasDown() { gas = true; }
    void GasUp() { gas = false; }
    void SteerDown() { steer = true; }
    void SteerUp() { steer = false; }
    void Click() { ++clicks; }
    bool gas = false;
    bool steer = false;
    int clicks = 0;
};

class Pointers : public ::testing::Test {
protected:
    Object& widget(const std::string& name, glm::vec2 centre, glm::vec2 size, Object* parent = nullptr) {
        Object& object = engine_.create(name, parent != nullptr ? parent : &canvas_);
        RectTransform& rect = object.add<RectTransform>();
        // Both anchors sit in the parent's corner, so a widget's position is in the same
        // coordinates as the pointer positions. A 100 by 100 button at (1100, 100) covers x from
        // 1050 to 1150 and y from 50 to 150.
        rect.set_anchors({0, 0}, {0, 0});
        rect.set_anchored_position(centre);
        rect.set_size(size);
        return object;
    }
    Button& button(const std::string& name, glm::vec2 centre, const std::string& down, const std::string& up) {
        Button& b = widget(name, centre, {100, 100}).add<Button>();
        b.add_on_pointer_down({Ref<Behaviour>(pedals_), down, std::nullopt});
        b.add_on_pointer_up({Ref<Behaviour>(pedals_), up, std::nullopt});
        b.add_on_click({Ref<Behaviour>(pedals_), "Click", std::nullopt});
        return b;
    }

    // The engine has to stay the first member: the references below are initialised from it, and
    // members are built in the order they are declared.
    Engine engine_;
    Pedals& pedals_ = engine_.create("Driver").add<Pedals>();
    Object& canvas_ = engine_.create("Canvas");
    PointerRouter router_;
};

TEST_F(Pointers, TwoFingersHoldTwoButtonsAtOnce) {
    button("Gas", {1100, 100}, "GasDown", "GasUp");
    button("Left", {100, 100}, "SteerDown", "SteerUp");
    router_.down(engine_, 1, {1100, 100});
    router_.down(engine_, 2, {100, 100});
    EXPECT_TRUE(pedals_.gas && pedals_.steer);
    EXPECT_EQ(router_.pressed().size(), 2u);
    // Only the second finger lifts, so the button held by the first must stay down.
    router_.up(2, {100, 100});
    EXPECT_TRUE(pedals_.gas);
    EXPECT_FALSE(pedals_.steer);
    EXPECT_EQ(pedals_.clicks, 1);
    // Slid off the button before lifting: the button hears the finger go, but no click.
    router_.move(1, {600, 400});
    router_.up(1, {600, 400});
    EXPECT_FALSE(pedals_.gas);
    EXPECT_EQ(pedals_.clicks, 1);
    EXPECT_TRUE(router_.pressed().empty());
}

TEST_F(Pointers, VisiblePanelsOnTopBlockButtonsAndClearOnesDoNot) {
    button("Gas", {640, 360}, "GasDown", "GasUp");
    Object& clear = widget("Clear", {640, 360}, {1280, 720});
    // With zero alpha the image covers the whole area yet lets the press through to the button
    // underneath.
    clear.add<Image>().set_colour({0, 0, 0, 0});
    router_.down(engine_, 1, {640, 360});
    EXPECT_TRUE(pedals_.gas);
    router_.up(1, {640, 360});
    Object& dim = widget("Dim", {640, 360}, {1280, 720});
    dim.add<Image>().set_colour({0, 0, 0, 0.6f});
    EXPECT_TRUE(PointerRouter::hit(engine_, {640, 360}).blocked);
    router_.down(engine_, 1, {640, 360});
    // The earlier release had already cleared the flag, so it would be true again if the press had
    // passed the dim.
    EXPECT_FALSE(pedals_.gas);
    dim.set_active(false);
    EXPECT_NE(PointerRouter::hit(engine_, {640, 360}).button, nullptr);
}

TEST_F(Pointers, ADimOverTheCanvasesThatSortUnderItBlocksThemThoughTheyWereBuiltLater) {
    Object& dim = widget("Dim", {640, 360}, {1280, 720});
    dim.add<Image>().set_colour({0, 0, 0, 0.6f});
    Object& dashboard = engine_.create("Dashboard");
    Canvas& below = dashboard.add<Canvas>();
    // The sort order outranks creation order. The first canvas has none set and ranks between -1
    // and 1, so its dim covers the dashboard now and stops covering it once the order is raised to
    // 1.
    below.set_sort_order(-1);
    Button& gas = widget("Gas", {640, 100}, {100, 100}, &dashboard).add<Button>();
    gas.add_on_pointer_down({Ref<Behaviour>(pedals_), "GasDown", std::nullopt});
    router_.down(engine_, 1, {640, 100});
    EXPECT_FALSE(pedals_.gas);
    EXPECT_TRUE(PointerRouter::hit(engine_, {640, 100}).blocked);
    below.set_sort_order(1);
    EXPECT_EQ(PointerRouter::hit(engine_, {640, 100}).button, &gas);
}

TEST_F(Pointers, AButtonThatCannotBeUsedIsNotPressed) {
    Button& gas = button("Gas", {640, 360}, "GasDown", "GasUp");
    gas.set_interactable(false);
    router_.down(engine_, 1, {640, 360});
    router_.up(1, {640, 360});
    EXPECT_FALSE(pedals_.gas);
    EXPECT_EQ(pedals_.clicks, 0);
}

TEST_F(Pointers, SlidersFollowTheFingerAndTheEdgesLookAside) {
    Slider& slider = widget("Volume", {640, 300}, {400, 30}).add<Slider>();
    slider.set_range(0.0f, 10.0f);
    router_.down(engine_, 1, {540, 300});
    // The slider is 400 wide around x = 640, so it starts at 440: (540 - 440) / 400 = 0.25, which
    // is 2.5 on a range of 0 to 10.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    router_.move(1, {2000, 300});
    // The finger is far outside the slider but still holds it, and the value stops at the end of
    // the range.
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    router_.up(1, {2000, 300});
    // This is the slider's left end and would set 0 if the lifted finger still held it.
    router_.move(1, {440, 300});
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);

    router_.down(engine_, 2, {20, 600});
    EXPECT_EQ(router_.edge_look(), -1);
    router_.up(2, {20, 600});
    router_.down(engine_, 3, {1270, 600});
    EXPECT_EQ(router_.edge_look(), 1);
    // The third finger never lifts, so release_all() has to end its look to the side.
    router_.release_all();
    EXPECT_EQ(router_.edge_look(), 0);
}

}  // namespace
}  // namespace bw
