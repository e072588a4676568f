/*
 * Checks how presses of on-screen buttons add up to one DriveInput. One group of cases calls the
 * press and release handlers by name on the component and compares held() with the expected sum.
 * The last test goes through real Button objects bound to the same handlers, and covers a panel
 * that is hidden while fingers are still down.
 */
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/OnScreenControls.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace bw::test {
namespace {

bool same(const DriveInput& a, const DriveInput& b) {
    // Exact comparison suits these cases because the expected axes are whole numbers: -1, 0 or 1.
    return a.throttle == b.throttle && a.steer == b.steer && a.brake == b.brake && a.handbrake == b.handbrake;
}

std::string describe(const DriveInput& in) {
    std::ostringstream out;
    out << "{throttle " << in.throttle << ", steer " << in.steer << ", brake " << in.brake << ", handbrake "
        << in.handbrake << "}";
    return out.str();
}

struct Presses {
    const char* name;
    // Order matters, as a release belongs after its press.
    std::vector<const char*> handlers;  ///< called in this order
    DriveInput held;
};

class HeldButtonsTest : public ::testing::TestWithParam<Presses> {};

TEST_P(HeldButtonsTest, AddUpToOneDrivingInput) {
    Engine engine;
    OnScreenControls& controls = engine.create("Panel").add<OnScreenControls>();
    // The handlers are looked up by name at run time, so a name that is not found must stop the
    // test here instead of passing as a button that does nothing.
    for (const char* handler : GetParam().handlers) ASSERT_TRUE(controls.call(handler)) << handler;
    EXPECT_TRUE(same(controls.held(), GetParam().held)) << describe(controls.held());
}

// Left and right count as -1 and +1, so both together give 0. When left is then let go, +1 must
// remain, which means each button is remembered by itself and the last press does not simply win.
INSTANTIATE_TEST_SUITE_P(
    Buttons, HeldButtonsTest,
    ::testing::Values(Presses{"Nothing", {}, {}}, Presses{"Gas", {"OnGasDown"}, {1, 0, 0, false}},
                      Presses{"Brake", {"OnBrakeDown"}, {0, 0, 1, false}},
                      Presses{"Left", {"OnLeftDown"}, {0, -1, 0, false}},
                      Presses{"Right", {"OnRightDown"}, {0, 1, 0, false}},
                      Presses{"LeftAndRightCancel", {"OnLeftDown", "OnRightDown"}, {0, 0, 0, false}},
                      Presses{"GasLeftAndHandbrake", {"OnGasDown", "OnLeftDown", "OnHandbrakeDown"}, {1, -1, 0, true}},
                      Presses{"GasWithBrake", {"OnBrakeDown", "OnGasDown"}, {1, 0, 1, false}},
                      Presses{"EachLetGo",
                              {"OnGasDown", "OnBrakeDown", "OnLeftDown", "OnRightDown", "OnHandbrakeDown", "OnGasUp",
                               "OnBrakeUp", "OnLeftUp", "OnRightUp", "OnHandbrakeUp"},
                              {}},
                      Presses{"RightStaysAfterLeftLetGo", {"OnLeftDown", "OnRightDown", "OnLeftUp"}, {0, 1, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnScreenControlsTest, HidingThePanelLetsGoOfTheButtonsItsFingersCanNoLongerLift) {
    Engine engine;
    Object& panel = engine.create("Panel");
    OnScreenControls& controls = panel.add<OnScreenControls>();
    // The buttons are children of the panel, so hiding the panel hides them as well.
    Button& gas = engine.create("Gas", &panel).add<Button>();
    gas.add_on_pointer_down({controls, "OnGasDown", {}});
    gas.add_on_pointer_up({controls, "OnGasUp", {}});
    Button& left = engine.create("Left", &panel).add<Button>();
    left.add_on_pointer_down({controls, "OnLeftDown", {}});
    left.add_on_pointer_up({controls, "OnLeftUp", {}});

    ASSERT_TRUE(gas.pointer_down());
    ASSERT_TRUE(left.pointer_down());
    EXPECT_TRUE(same(controls.held(), {1, -1, 0, false}));

    panel.set_active(false);
    // The release fails while the button is hidden, so OnGasUp cannot clear the gas. The controls
    // have to let go by themselves when the panel is hidden.
    EXPECT_FALSE(gas.pointer_up()) << "a hidden button hears no finger";
    panel.set_active(true);
    // Read after the panel is shown again, to prove that the presses were dropped and not just
    // masked while it was hidden.
    EXPECT_TRUE(same(controls.held(), {})) << describe(controls.held());
}

}  // namespace
}  // namespace bw::test
