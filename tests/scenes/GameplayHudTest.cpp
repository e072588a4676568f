/*
 * Loads the shipped layout file of the gameplay display, builds it into a bare engine without a
 * scene, and checks the result. One test compares the whole object tree with a stored text, one
 * checks the parts handed to the vehicles, and one measures the widgets on screens of several
 * shapes. The last changes the layout's JSON and expects the loader to refuse it by naming the
 * widget that is missing or of the wrong kind.
 */
#include "Refusal.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/OnScreenControls.h"
#include "play/GameManager_ZR.h"
#include "scenes/data/DataReader.h"
#include "scenes/prefabs/GameplayHud.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace busway::test {
namespace {

namespace fs = std::filesystem;

// The tests read the real asset from the source tree, so an edit to that file can fail them
// without any change in code.
const fs::path shipped = fs::path(BUSWAY_SOURCE_DIR) / "assets" / "ui" / "GameplayHud.json";

// Each handler adds its own word pair, such as " down OnScreenControls.OnGasDown", so a button
// with several handlers lists them all in the order they are held.
void describe_handlers(std::string& out, const char* event, const std::vector<bw::ButtonHandler>& handlers) {
    for (const bw::ButtonHandler& handler : handlers) out += std::string(" ") + event + " " + handler.describe();
}

/// One line per object, in tree order: its path, whether it starts hidden, the fields that bind it,
/// a label's text and a button's handlers: what the trace and `press` see of the display.
void describe_tree(std::string& out, const bw::Object& object) {
    out += object.path();
    // This is the object's own flag, not whether it can be seen: Canvas/ControlPanel is marked
    // hidden, while its child Left is not, although the panel hides it too.
    if (!object.active_self()) out += " hidden";
    for (const std::string& field : object.engine().fields_binding(object)) out += " bind " + field;
    // The quotes keep an empty label, shown as text "", apart from an object with no label at all.
    if (const bw::Label* label = object.get<bw::Label>()) out += " text \"" + label->text() + "\"";
    if (const bw::Button* button = object.get<bw::Button>()) {
        describe_handlers(out, "click", button->on_click());
        describe_handlers(out, "down", button->on_pointer_down());
        describe_handlers(out, "up", button->on_pointer_up());
    }
    out += "\n";
    // Children follow their parent in their stored order, so swapping two siblings changes the
    // text as much as renaming one.
    for (std::size_t i = 0; i < object.child_count(); ++i) describe_tree(out, object.child(i));
}

// A display built afresh for each test. Members are initialised in the order they are declared,
// and parts must stay last because building it uses the engine, the layout and the game manager.
struct Hud {
    // The twenty briefings are filler; their text does not appear in hud_tree, where the Briefing
    // label starts empty.
    Hud() : parts(build_gameplay_hud(engine, layout, gm, std::vector<std::string>(20, "Drive."))) {}
    bw::Engine engine;
    UiLayout layout = load_gameplay_hud(shipped);
    // Created before the display is built, which makes GameManager the first root and Canvas the
    // second. The engine holds the object, so this reference is good only as long as the engine
    // lives.
    GameManager_ZR& gm = engine.create("GameManager").add<GameManager_ZR>();
    GameplayHudParts parts;
};

// The display as the scenes built it in code before it became a data file, with the widgets added
// since in their places; traces of every scene rely on these paths, bindings and handlers.
constexpr const char* hud_tree = R"(GameManager
GameManager/Effects
GameManager/Horn1 bind GameManager_ZR.horn_sound
GameManager/Horn2 bind GameManager_ZR.horn_sound
GameManager/Horn3 bind GameManager_ZR.horn_sound
GameManager/ReverseBeeper bind GameManager_ZR.reverse_sound
GameManager/CoinSound hidden bind GameManager_ZR.coin_sound
GameManager/GameplayMusic
Canvas bind TripTally.summary
Canvas/TopBar
Canvas/TopBar/Currency text "$"
Canvas/TopBar/Balance bind GameManager_ZR.balance text "0"
Canvas/TopBar/FuelGauge
Canvas/TopBar/FuelGauge/Fill bind GameManager_ZR.fuel_img
Canvas/TopBar/FuelGauge/Caption text "FUEL"
Canvas/TopBar/HealthGauge hidden bind GameManager_ZR.bus_health_img
Canvas/TopBar/HealthGauge/Fill bind GameManager_ZR.bus_health
Canvas/TopBar/HealthGauge/Caption text "HEALTH"
Canvas/TopBar/PauseButton click GameManager_ZR.OnPauseButton
Canvas/TopBar/PauseButton/Caption text "II"
Canvas/Minimap
Canvas/ControlPanel hidden bind GameManager_ZR.controlpanel
Canvas/ControlPanel/Left down OnScreenControls.OnLeftDown up OnScreenControls.OnLeftUp
Canvas/ControlPanel/Left/Caption text "<"
Canvas/ControlPanel/Right down OnScreenControls.OnRightDown up OnScreenControls.OnRightUp
Canvas/ControlPanel/Right/Caption text ">"
Canvas/ControlPanel/Gas down OnScreenControls.OnGasDown up OnScreenControls.OnGasUp
Canvas/ControlPanel/Gas/Caption text "GAS"
Canvas/ControlPanel/Brake down OnScreenControls.OnBrakeDown up OnScreenControls.OnBrakeUp
Canvas/ControlPanel/Brake/Caption text "BRAKE"
Canvas/ControlPanel/Handbrake down OnScreenControls.OnHandbrakeDown up OnScreenControls.OnHandbrakeUp
Canvas/ControlPanel/Handbrake/Caption text "P"
Canvas/ControlPanel/Horn1 down GameManager_ZR.OnHornPointerDown1 up GameManager_ZR.OnHornPointerUp1
Canvas/ControlPanel/Horn1/Caption text "HORN 1"
Canvas/ControlPanel/Horn2 down GameManager_ZR.OnHornPointerDown2 up GameManager_ZR.OnHornPointerUp2
Canvas/ControlPanel/Horn2/Caption text "HORN 2"
Canvas/ControlPanel/Horn3 down GameManager_ZR.OnHornPointerDown3 up GameManager_ZR.OnHornPointerUp3
Canvas/ControlPanel/Horn3/Caption text "HORN 3"
Canvas/ControlPanel/DoorButton hidden bind GameManager_ZR.door_btn click GameManager_ZR.OnBusDoorButton
Canvas/ControlPanel/DoorButton/Caption text "DOOR"
Canvas/FuelInfo hidden bind GameManager_ZR.fuel_info
Canvas/FuelInfo/Text text "Low fuel!"
Canvas/FuelInfo/RefuelButton click GameManager_ZR.buy_feul
Canvas/FuelInfo/RefuelButton/Caption text "REFUEL"
Canvas/SpeedLimit hidden bind GameManager_ZR.speed_limit_img
Canvas/SpeedLimit/Text text "Speed limit 60! Fine -$200"
Canvas/Message hidden text ""
Canvas/LevelClock text ""
Canvas/LightPanel hidden
Canvas/LightPanel/RedHood
Canvas/LightPanel/YellowHood
Canvas/LightPanel/GreenHood
Canvas/LightPanel/Red hidden
Canvas/LightPanel/Yellow hidden
Canvas/LightPanel/Green hidden
Canvas/WardenWhistle hidden
Canvas/WardenWhistle/Legs
Canvas/WardenWhistle/Coat
Canvas/WardenWhistle/Belt
Canvas/WardenWhistle/Head
Canvas/WardenWhistle/Cap
Canvas/WardenWhistle/Whistle
Canvas/WardenWhistle/Call text "PHWEET!"
Canvas/Fine text "FINE! You ran a red light"
Canvas/ParkIndicator
Canvas/RefillNotice hidden
Canvas/RefillNotice/Text text "Fuel tank refilled"
Canvas/SuspectImage hidden bind GameManager_ZR.suspect_img
Canvas/SuspectImage/Text text "A suspect is on board!"
Canvas/FireWarning hidden
Canvas/FireWarning/Text text ""
Canvas/FadePanel hidden
Canvas/InstructionPanel hidden bind GameManager_ZR.instructionpanel
Canvas/InstructionPanel/Title text "Instructions"
Canvas/InstructionPanel/Briefing bind UITextTypeWriter.txt text ""
Canvas/InstructionPanel/OkButton click GameManager_ZR.OkButton
Canvas/InstructionPanel/OkButton/Caption text "OK"
Canvas/RaceCount hidden bind GameManager_ZR.race_count
Canvas/RaceCount/Count_3 hidden
Canvas/RaceCount/Count_3/Text text "3"
Canvas/RaceCount/Count_2 hidden
Canvas/RaceCount/Count_2/Text text "2"
Canvas/RaceCount/Count_1 hidden
Canvas/RaceCount/Count_1/Text text "1"
Canvas/RaceCount/Count_GO! hidden
Canvas/RaceCount/Count_GO!/Text text "GO!"
Canvas/PausePanel hidden bind GameManager_ZR.pausepanel
Canvas/PausePanel/Title text "Paused"
Canvas/PausePanel/Resume click GameManager_ZR.OnResumeButton
Canvas/PausePanel/Resume/Caption text "RESUME"
Canvas/PausePanel/Restart click GameManager_ZR.OnRestartButton
Canvas/PausePanel/Restart/Caption text "RESTART"
Canvas/PausePanel/Settings click GameManager_ZR.OnSettingButton
Canvas/PausePanel/Settings/Caption text "SETTINGS"
Canvas/PausePanel/Home click GameManager_ZR.OnHomeButton
Canvas/PausePanel/Home/Caption text "HOME"
Canvas/SettingPanel hidden bind GameManager_ZR.settingpanel
Canvas/SettingPanel/Box
Canvas/SettingPanel/Box/Title text "Settings"
Canvas/SettingPanel/Box/VolumeCaption text "SOUND VOLUME"
Canvas/SettingPanel/Box/Volume bind VolumeSetting.volume
Canvas/SettingPanel/Box/QualityCaption text "GRAPHICS QUALITY"
Canvas/SettingPanel/Box/QualityName bind QualitySetting.quality_name text ""
Canvas/SettingPanel/Box/Quality bind QualitySetting.quality
Canvas/SettingPanel/Box/Cancel click GameManager_ZR.OnSettingCancel
Canvas/SettingPanel/Box/Cancel/Caption text "BACK"
Canvas/FailPanel hidden bind GameManager_ZR.failpanel
Canvas/FailPanel/Title text "Level Failed"
Canvas/FailPanel/Reason bind FailReason.reason text ""
Canvas/FailPanel/Restart click GameManager_ZR.OnRestartButton
Canvas/FailPanel/Restart/Caption text "RESTART"
Canvas/FailPanel/Home click GameManager_ZR.OnHomeButton
Canvas/FailPanel/Home/Caption text "HOME"
Canvas/ContinueButton hidden bind GameManager_ZR.cross_w
Canvas/ContinueButton/Continue click GameManager_ZR.crossFunction
Canvas/ContinueButton/Continue/Caption text "CONTINUE"
Canvas/CompletePanel hidden bind GameManager_ZR.completepanel
Canvas/CompletePanel/Title text "Level Complete!"
Canvas/CompletePanel/RewardCaption text "REWARD"
Canvas/CompletePanel/Currency text "$"
Canvas/CompletePanel/Reward bind GameManager_ZR.earned_reward text "0"
Canvas/CompletePanel/TimeCaption text "TIME"
Canvas/CompletePanel/Time bind LevelSummary.drive_time text "0:00"
Canvas/CompletePanel/PassengersCaption text "PASSENGERS"
Canvas/CompletePanel/Passengers bind LevelSummary.passengers text "0"
Canvas/CompletePanel/FinesCaption text "FINES"
Canvas/CompletePanel/Fines bind LevelSummary.fines text "$0"
Canvas/CompletePanel/CoinsCaption text "COINS"
Canvas/CompletePanel/Coins bind LevelSummary.coins text "0"
Canvas/CompletePanel/GiftsCaption text "GIFTS"
Canvas/CompletePanel/Gifts bind LevelSummary.gifts text "0"
Canvas/CompletePanel/DoubleReward click DoubleReward.OnDoubleRewardButton
Canvas/CompletePanel/DoubleReward/Caption text "WATCH A VIDEO: DOUBLE REWARD"
Canvas/CompletePanel/Next click GameManager_ZR.OnNextButton
Canvas/CompletePanel/Next/Caption text "NEXT"
Canvas/CompletePanel/Home click GameManager_ZR.OnHomeButton
Canvas/CompletePanel/Home/Caption text "HOME"
Canvas/BuyFuelPanel hidden bind GameManager_ZR.buy_feul_now
Canvas/BuyFuelPanel/Title text "Refuel with cash"
Canvas/BuyFuelPanel/FuelSlider bind GameManager_ZR.feul_slider
Canvas/BuyFuelPanel/CashSlider bind GameManager_ZR.cash_slider
Canvas/BuyFuelPanel/BuyNow click GameManager_ZR.buy_now
Canvas/BuyFuelPanel/BuyNow/Caption text "BUY NOW"
Canvas/BuyFuelPanel/Cancel click GameManager_ZR.buy_feul_cancel
Canvas/BuyFuelPanel/Cancel/Caption text "CANCEL"
Canvas/BuyFuelPanel/LowCash hidden bind GameManager_ZR.low_cash_panel
Canvas/BuyFuelPanel/LowCash/Text text "Not enough cash!"
DrivingCanvas bind GameManager_ZR.rcc_canves
DrivingCanvas/Dashboard
DrivingCanvas/Dashboard/Speed bind Dashboard.speed text "0"
DrivingCanvas/Dashboard/Unit text "km/h"
DrivingCanvas/Dashboard/Gear bind Dashboard.gear text "1"
DrivingCanvas/Dashboard/GearCaption text "GEAR"
DrivingCanvas/Dashboard/Limit hidden bind Dashboard.limit
DrivingCanvas/Dashboard/Limit/Text text "60"
WinCamera bind GameManager_ZR.wincam
WinCamera/Camera hidden
)";

TEST(GameplayHud, TheShippedLayoutBuildsTheDisplayTheScenesHadInCode) {
    Hud hud;
    std::string tree;
    for (const auto& root : hud.engine.roots()) describe_tree(tree, *root);
    // The whole text is compared at once, so a widget added to the layout needs its line in
    // hud_tree at the same place in the tree.
    EXPECT_EQ(tree, hud_tree);
}

TEST(GameplayHud, ThePartsTheVehiclesReachAreTheNamedWidgets) {
    Hud hud;
    // Root 0 is the GameManager that Hud creates, so the canvas is root 1; the assertion on its
    // name stops the test if that order changes.
    bw::Object& canvas = *hud.engine.roots().at(1);
    ASSERT_EQ(canvas.name(), "Canvas");
    const struct {
        bw::Object* part;
        const char* path;
    } parts[] = {
        {hud.parts.controlpanel, "ControlPanel"}, {hud.parts.message, "Message"},
        {hud.parts.park_img, "ParkIndicator"},    {hud.parts.refill, "RefillNotice"},
        {hud.parts.fadepanel, "FadePanel"},       {hud.parts.minimap, "Minimap"},
    };
    // Compares pointers, not names: the part must be the very object in the tree, as a second
    // widget of the same name would not do.
    for (const auto& p : parts) EXPECT_EQ(p.part, canvas.find_path(p.path)) << p.path;
    // The music is checked apart because it hangs under the GameManager and not under the canvas.
    EXPECT_EQ(hud.parts.gameplay_sound, hud.gm.object().find_path("GameplayMusic"));

    // The driving buttons reach the controls that live on their panel, which the vehicles read.
    const bw::OnScreenControls* touch = hud.parts.controlpanel->get<bw::OnScreenControls>();
    ASSERT_NE(touch, nullptr);
    bw::Button& gas = *hud.parts.controlpanel->find_path("Gas")->get<bw::Button>();
    // The handler must point to this very component. One bound to another instance would take the
    // press, and the vehicles reading the panel's controls would see nothing.
    EXPECT_EQ(gas.on_pointer_down().at(0).target.get(), touch);
    // The control panel starts hidden, so it is shown before its button is pressed, as it would be
    // in play.
    hud.parts.controlpanel->set_active(true);
    ASSERT_TRUE(gas.pointer_down());
    // The press goes from the button through its handler into the state that is read here, and the
    // gas pedal gives full throttle.
    EXPECT_EQ(touch->held().throttle, 1.0f);
}

// Whether the rectangle lies wholly on the screen. Edges count as inside: one that ends at x =
// 1280 fits a screen 1280 wide.
bool inside(const bw::ScreenRect& rect, const bw::Screen& screen) {
    return rect.min.x >= 0.0f && rect.min.y >= 0.0f && rect.max().x <= static_cast<float>(screen.width) &&
           rect.max().y <= static_cast<float>(screen.height);
}

// Whether two rectangles share any area. The comparisons are strict, so a widget that ends at x =
// 100 and one that starts there only touch and do not overlap.
bool overlap(const bw::ScreenRect& a, const bw::ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST(GameplayHud, AtEveryShapeOfScreenTheDisplayHoldsItsCornersAndEdgesAndThePanelsTheMiddle) {
    Hud hud;
    const auto rect = [&](const std::string& path) {
        // The first slash parts the root from the path below it: "Canvas/TopBar/PauseButton" looks
        // for "TopBar/PauseButton" under the root Canvas.
        const std::size_t slash = path.find('/');
        const bw::Object* root = hud.engine.find(path.substr(0, slash));
        const bw::Object* widget = root == nullptr ? nullptr : root->find_path(path.substr(slash + 1));
        // Throwing names the path in the test's output, where going on would read through a null
        // pointer.
        if (widget == nullptr) throw std::logic_error("the display has no " + path);
        return widget->get<bw::RectTransform>()->screen_rect();
    };
    // What stays on screen while driving, and the notices that show over the drive: none may hide another.
    const std::vector<std::string> driving = {
        "Canvas/TopBar/Currency",      "Canvas/TopBar/Balance",     "Canvas/TopBar/FuelGauge",
        "Canvas/TopBar/HealthGauge",   "Canvas/TopBar/PauseButton", "Canvas/Minimap",
        "Canvas/ParkIndicator",        "Canvas/ControlPanel/Left",  "Canvas/ControlPanel/Right",
        "Canvas/ControlPanel/Gas",     "Canvas/ControlPanel/Brake", "Canvas/ControlPanel/Handbrake",
        "Canvas/ControlPanel/Horn1",   "Canvas/ControlPanel/Horn2", "Canvas/ControlPanel/Horn3",
        "Canvas/ControlPanel/DoorButton", "Canvas/FuelInfo",        "Canvas/SpeedLimit",
        "Canvas/RefillNotice",         "DrivingCanvas/Dashboard"};
    // Panels that must cover the whole screen; SettingPanel is here for its dim, and its Box is in
    // the next list for its place.
    const std::vector<std::string> dims = {"Canvas/PausePanel", "Canvas/SettingPanel", "Canvas/FailPanel",
                                           "Canvas/FadePanel"};
    const std::vector<std::string> boxes = {"Canvas/InstructionPanel", "Canvas/SettingPanel/Box",
                                            "Canvas/CompletePanel", "Canvas/BuyFuelPanel"};
    // The layout screens of 1280x720, 2340x1080, 2400x1080, 2560x1080 and 1024x768 (or 800x600) windows.
    const struct {
        const char* shape;
        // The shorter side relative to 16:9 sets the scale, so no layout screen is smaller than
        // 1280 by 720. A 2340x1080 window is divided by 1.5 to give 1560x720, and 1024x768 is
        // multiplied by 1.25 to give 1280x960.
        bw::Screen screen;
    } shapes[] = {{"16:9", {1280, 720}}, {"19.5:9", {1560, 720}}, {"20:9", {1600, 720}}, {"21:9", {1707, 720}},
                  {"4:3", {1280, 960}}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.shape);
        // The same display is used for all the shapes; rectangles are asked for again after each
        // change of screen, so none may be kept from one shape to the next.
        hud.engine.screen() = s.screen;
        // The origin is at the bottom left and y grows upwards, which makes this point the
        // top-right corner.
        const glm::vec2 corner(static_cast<float>(s.screen.width), static_cast<float>(s.screen.height));
        const bw::ScreenRect pause = rect("Canvas/TopBar/PauseButton");
        EXPECT_LT(glm::distance(pause.max(), corner), 40.0f) << "the pause button in the top-right corner";
        const bw::ScreenRect cash = rect("Canvas/TopBar/Currency");
        // A rectangle has only its min and max corners, so the top-left one is put together from
        // the x of min and the y of max.
        EXPECT_LT(glm::distance(glm::vec2(cash.min.x, cash.max().y), glm::vec2(0.0f, corner.y)), 60.0f)
            << "the cash in the top-left corner";
        EXPECT_LT(glm::distance(rect("Canvas/ControlPanel/Left").min, glm::vec2(0.0f)), 60.0f);
        // Both points have y = 0, so only the gap to the right edge is measured and the pedal's
        // height is left free.
        EXPECT_LT(glm::distance(glm::vec2(rect("Canvas/ControlPanel/Gas").max().x, 0.0f), glm::vec2(corner.x, 0.0f)),
                  60.0f);
        EXPECT_NEAR(rect("DrivingCanvas/Dashboard").centre().x, corner.x / 2, 1.0f);
        for (std::size_t i = 0; i < driving.size(); ++i) {
            const bw::ScreenRect a = rect(driving[i]);
            // Some of these widgets start hidden, such as FuelInfo and SpeedLimit, but they are
            // measured all the same, as if everything showed at once.
            EXPECT_TRUE(inside(a, s.screen)) << driving[i] << " leaves the screen";
            // Starting at i + 1 takes each pair once and never sets a widget against itself: 20
            // widgets make 190 pairs for each shape.
            for (std::size_t j = i + 1; j < driving.size(); ++j) {
                EXPECT_FALSE(overlap(a, rect(driving[j]))) << driving[i] << " overlaps " << driving[j];
            }
        }
        // Equality is exact because a dim that falls short by even a little would leave a bright
        // strip at the edge.
        for (const std::string& dim : dims) EXPECT_EQ(rect(dim), (bw::ScreenRect{glm::vec2(0.0f), corner})) << dim;
        // Halves are exact in floating point, as 1707 / 2 = 853.5, so the centres can be compared
        // without a tolerance.
        for (const std::string& box : boxes) EXPECT_EQ(rect(box).centre(), corner / 2.0f) << box;
    }
    // The dashboard's canvas sorts under the one of the panels, so their dims cover it.
    const std::vector<const bw::Object*> order = bw::Canvas::drawing_order(hud.engine);
    const auto at = [&](const char* name) {
        // The place of a root in the drawing order; a lower number is drawn earlier and so lies
        // underneath.
        return std::find(order.begin(), order.end(), hud.engine.find(name)) - order.begin();
    };
    EXPECT_LT(at("DrivingCanvas"), at("Canvas"));
}

/// What loading the shipped layout, changed by `change`, says after the file's name.
std::string refusal_of_changed(const std::function<void(nlohmann::json&)>& change) {
    // The file is read again for each call, so changes from one case do not reach the next.
    nlohmann::json layout = DataReader::parse_file(shipped);
    change(layout);
    // The loader gets the changed text as a file, the same way it reads the shipped one.
    return refusal(layout.dump(2), [](const fs::path& file) { load_gameplay_hud(file); });
}

/// The index of the canvas's child named `name`.
std::size_t child_index(const nlohmann::json& layout, const std::string& name) {
    // The canvas is the first widget of the layout file, and only its direct children are
    // searched.
    const nlohmann::json& children = layout["widgets"][0]["children"];
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]["name"] == name) return i;
    }
    // A name that is not there means the test itself is out of date, so it stops here and does not
    // pass on an index that would change the wrong widget.
    throw std::logic_error("the shipped layout has no " + name);
}

TEST(GameplayHud, ALayoutWithoutAWidgetTheCodeReachesIsRefused) {
    const auto without = [](const std::string& name) {
        // The name is captured by value because the returned function runs later, when the
        // argument of the outer call is gone.
        return [name](nlohmann::json& layout) { layout["widgets"][0]["children"].erase(child_index(layout, name)); };
    };
    const auto as_panel = [](const std::string& name) {
        return [name](nlohmann::json& layout) {
            // Replaces the widget where it stands, so the name and the index stay right and only
            // the kind is wrong. The refusal can then point to that entry, while for an erased
            // widget it can only say "widgets".
            layout["widgets"][0]["children"][child_index(layout, name)] = {{"kind", "panel"}, {"name", name}};
        };
    };
    // The index is looked up in the shipped file, so moving Message among its siblings does not
    // break the expected text.
    const std::string message_at =
        "widgets[0].children[" + std::to_string(child_index(DataReader::parse_file(shipped), "Message")) + "]";
    const struct {
        std::function<void(nlohmann::json&)> change;
        // The start of what must be said. The first case changes nothing and expects "accepted",
        // which shows that the refusals after it come from their changes and not from the shipped
        // layout.
        std::string message;
    } cases[] = {
        {[](nlohmann::json&) {}, "accepted"},
        {without("Message"), "widgets: expected a label Canvas/Message (the pickups write into it), found none"},
        {as_panel("Message"),
         message_at + ".kind: expected a label Canvas/Message (the pickups write into it), found text \"panel\""},
        {without("ControlPanel"), "widgets: expected a panel Canvas/ControlPanel"},
        {without("ParkIndicator"), "widgets: expected an image or panel Canvas/ParkIndicator"},
        {without("RefillNotice"), "widgets: expected a panel, label, image, button or slider Canvas/RefillNotice"},
        {without("FadePanel"), "widgets: expected a panel, label, image, button or slider Canvas/FadePanel"},
        {without("Minimap"), "widgets: expected a panel, label, image, button or slider Canvas/Minimap"},
        {without("InstructionPanel"), "widgets: expected a label Canvas/InstructionPanel/Briefing"},
        {[](nlohmann::json& layout) { layout["widgets"][0]["name"] = "Screen"; },
         "widgets: expected a panel Canvas/ControlPanel"},
    };
    for (const auto& c : cases) {
        const std::string message = refusal_of_changed(c.change);
        // Only the start is compared, so most cases can leave out the reason in brackets and what
        // was found.
        EXPECT_TRUE(message.starts_with(c.message)) << "said: " << message << "\n  expected: " << c.message;
    }
}

}  // namespace
}  // namespace busway::test
