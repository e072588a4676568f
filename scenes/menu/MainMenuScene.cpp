/*
 * Loads the main menu's layout, checks it, and builds the menu scene from it: the widgets, their
 * scripts, a town behind them and a turntable of buses. Registration reads the files once and
 * hands them to a builder that the catalog keeps. The builder first creates the menu controller,
 * then the widgets with their scripts, and only then the parts that look widgets up by path. Those
 * paths are shared by the check at load and the builder, so a widget renamed in the layout has to
 * be renamed here too.
 */
#include "scenes/menu/MainMenuScene.h"

#include "ads/onenableLSelection.h"
#include "ads/onenableexit.h"
#include "menu/ConsentSplash.h"
#include "menu/DailyRewards.h"
#include "menu/LevelButton.h"
#include "menu/LevelVideo.h"
#include "menu/MenuManager_ZR.h"
#include "menu/Privacy_Btn.h"
#include "menu/UI_SlideIn.h"
#include "menu/camorbit.h"
#include "menu/carsel_ZR.h"
#include "menu/unlock.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptType.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Visual.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "play/QualitySetting.h"
#include "play/vocabulary/ProgressKeys.h"
#include "scenes/data/BusData.h"
#include "scenes/data/DataReader.h"
#include "scenes/data/SceneData.h"
#include "scenes/prefabs/AdLayerBuilder.h"
#include "scenes/prefabs/BusBuilder.h"
#include "scenes/prefabs/TownBuilder.h"
#include "scenes/prefabs/UiKit.h"
#include "scenes/ui/UiLayoutBuilder.h"

#include <array>
#include <memory>

namespace busway {

namespace {

constexpr const char* menu_scene = "MainMenu_ZR";
// The town the menu stands in, and the junction the turntable turns on.
constexpr const char* backdrop_scene = "GamePlay_ZR";
constexpr glm::vec3 turntable_centre{0.0f, 0.0f, 0.0f};
constexpr float turntable_radius = 8.0f;
constexpr float turntable_height = 0.3f;
// Ahead of the bus and to one side, a little above it, so the first view shows its face and flank.
constexpr glm::vec3 camera_offset{9.0f, 4.5f, 12.0f};
// The stat bars run from 0 to this value.
constexpr float stat_range = 100.0f;

constexpr const char* canvas_path = "MenuCanvas";
constexpr const char* bus_panel_path = "MenuCanvas/BusPanel";
constexpr const char* level_panel_path = "MenuCanvas/LevelPanel";
constexpr const char* exit_panel_path = "MenuCanvas/ExitPanel";
constexpr const char* daily_path = "MenuCanvas/DailyButton";
constexpr const char* privacy_path = "MenuCanvas/SettingPanel/PrivacyPolicyButton";
constexpr const char* graphics_path = "MenuCanvas/SettingPanel/GraphicsSlider";
// This panel and the exit panel are required at load only through their rows in slides. Without
// its row a panel would no longer be checked, though build_menu still puts a script on it.
constexpr const char* settings_path = "MenuCanvas/SettingPanel";

// Ties one row of level buttons to the scripts that use it. The fields and the handler are given
// by name as text, so renaming one in its script means changing it here as well.
struct LevelGroup {
    const char* path;           ///< the group of one mode's level buttons
    const char* menu_field;     ///< MenuManager_ZR's array of them
    const char* video_field;    ///< LevelVideo's array of them
    const char* video_handler;  ///< LevelVideo's handler that asks a video for one of them
};
constexpr std::array<LevelGroup, 3> level_groups{{
    {"MenuCanvas/LevelPanel/Carrier", "levels", "video_Levels", "unlock_btn"},
    {"MenuCanvas/LevelPanel/Green", "green_levels", "green_lvls", "unlock_green"},
    {"MenuCanvas/LevelPanel/Racing", "race_levels", "racing_lvls", "unlock_race"},
}};
// The offer on a lock icon, along its bottom edge.
constexpr glm::vec4 video_offer_colour{0.85f, 0.62f, 0.10f, 0.95f};

struct Slide {
    const char* path;
    SlideType from;
    float smooth;  ///< the share of the way eased each frame, before the smooth step
};
constexpr std::array<Slide, 6> slides{{
    {"MenuCanvas/PlayPanel", SlideType::FromBottom, 0.25f},
    {"MenuCanvas/ModePanel", SlideType::FromRight, 0.25f},
    {"MenuCanvas/LevelPanel", SlideType::FromRight, 0.25f},
    {"MenuCanvas/SettingPanel", SlideType::FromTop, 0.25f},
    {"MenuCanvas/ExitPanel", SlideType::FromTop, 0.25f},
    {"MenuCanvas/BusPanel/Stats", SlideType::FromLeft, 0.2f},
}};

// Names of the sliders under the garage panel's Stats; the check at load and build_menu both put
// their paths together from these.
constexpr std::array<const char*, 5> stat_bars{"Speed", "Power", "Handling", "Brakes", "Seats"};

/// The level buttons of a group, in order: every button among its children.
std::vector<bw::Object*> buttons_of(bw::Object& group) {
    std::vector<bw::Object*> buttons;
    // Looks at direct children only and keeps their order, because a button's place in the result
    // becomes its level number in lock_levels.
    for (std::size_t i = 0; i < group.child_count(); ++i) {
        if (group.child(i).get<bw::Button>() != nullptr) buttons.push_back(&group.child(i));
    }
    return buttons;
}

/// The level buttons start locked: the scripts open what the saved progress allows. Each lock offers
/// a rewarded video that opens its level.
void lock_levels(bw::Engine& engine, const UiBuilt& ui, LevelVideo& video) {
    UiKit kit(engine);
    for (const LevelGroup& group : level_groups) {
        bw::Object& row = ui.at(group.path);
        unlock& opener = row.add<unlock>();
        const std::vector<bw::Object*> buttons = buttons_of(row);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            bw::Object& button = *buttons[i];
            button.get<bw::Button>()->set_enabled(false);
            // Indexing the child directly relies on load_main_menu, which refuses a layout whose
            // level button has too few children to reach lock_child.
            bw::Object& lock = button.child(lock_child);
            lock.set_active(true);
            bind_field(opener, "Locks", button);
            // Binds the buttons in the same order as the offers are numbered, so an offer's number
            // is also its button's place in this group's array.
            bind_field(video, group.video_field, button);
            Place under_the_lock;
            under_the_lock.anchor = {0.5f, 0.0f};
            under_the_lock.offset = {0.0f, 14.0f};
            under_the_lock.size = {112.0f, 24.0f};
            bw::Button& offer = kit.button(lock, "Video", under_the_lock, "VIDEO", video_offer_colour);
            // The number starts at 0 in each group, and the group's own handler tells the modes
            // apart: the third button of the green row calls unlock_green with 2.
            offer.add_on_click(bw::ButtonHandler{bw::Ref<bw::Behaviour>(video), group.video_handler, static_cast<int>(i)});
        }
    }
}

// Each path here was required as a panel by load_main_menu, so the lookups rely on a layout that
// went through it.
void add_slides(const UiBuilt& ui) {
    for (const Slide& slide : slides) {
        bw::Object& panel = ui.at(slide.path);
        panel.add_with<UI_SlideIn>([&](UI_SlideIn& s) {
            s.slideType = slide.from;
            s.smooth = slide.smooth;
        });
    }
}

/// The garage's buses on the turntable, with the one the player drives on show from the start.
void build_garage(bw::Engine& engine, const std::vector<BusData>& buses, carsel_ZR& garage) {
    bw::Object& table = engine.create("Turntable");
    // Raised by half its height so that the disc rests on the ground: 0.3 m high, its middle is at
    // 0.15 m and its top at 0.3 m.
    table.set_position(turntable_centre + glm::vec3(0.0f, turntable_height / 2, 0.0f));
    bw::Visual& disc = table.add<bw::Visual>();
    disc.model = "turntable";
    disc.primitive = bw::Visual::Primitive::cylinder;
    disc.size = {turntable_radius * 2, turntable_height, turntable_radius * 2};
    disc.colour = {0.22f, 0.24f, 0.28f, 1.0f};
    bw::Object& spot = engine.create("DisplaySpot");
    // The disc's top plus the ride height, so that a bus placed here stands on the turntable and
    // not in it.
    spot.set_position(turntable_centre + glm::vec3(0.0f, turntable_height + bus_ride_height, 0.0f));
    bind_field(garage, "bus_position", spot);

    bw::Object& shelf = engine.create("GarageBuses");
    // The shelf stands at the display spot, so the buses built under it share that place.
    shelf.set_position(spot.position());
    for (std::size_t i = 0; i < buses.size(); ++i) {
        bw::Object& bus = build_bus(engine, shelf, buses[i], static_cast<int>(i)).object();
        // On show, not on the road: nothing pushes it and it does not fall.
        bus.get<bw::RigidBody>()->set_kinematic(true);
        // Bound in the order of the bus list, so the garage script's array and the bus numbers
        // agree.
        bind_field(garage, "CarModle", bus);
    }
    // The saved number may not fit the present bus list. With five buses, 4 shows the last one,
    // while 7 or -1 falls back to bus 0.
    const int chosen = engine.store().get_int(keys::mnum);
    const std::size_t shown = chosen >= 0 && static_cast<std::size_t>(chosen) < buses.size() ? static_cast<std::size_t>(chosen) : 0;
    // Uses the bus number as a child number, so nothing but the buses, in list order, may be put
    // on the shelf. An empty list has no child to show.
    if (!buses.empty()) shelf.child(shown).set_active(true);

    bw::Object& view = engine.create("GarageCamera");
    // The offset puts the camera 15 m from the spot across the ground (9 and 12 m along the axes)
    // and 4.5 m above it.
    view.set_position(spot.position() + camera_offset);
    view.add<bw::Camera>();
    camorbit& orbit = view.add<camorbit>();
    orbit.rotatio = true;
    bind_field(orbit, "target", spot);
}

/// The controller plays its own click in its handlers; the buttons it handles are not heard twice.
void silence_own_clicks(bw::Object& widget, const MenuManager_ZR& menu) {
    if (bw::Button* button = widget.get<bw::Button>()) {
        // One handler aimed at the menu controller is enough to mute the button's click, even if
        // other handlers hang on it too.
        for (const bw::ButtonHandler& handler : button->on_click()) {
            if (handler.target.get() == &menu) button->set_click_heard(false);
        }
    }
    // Goes down through every child, including those of widgets that are not buttons, so one call
    // on the canvas covers the whole screen.
    for (std::size_t i = 0; i < widget.child_count(); ++i) silence_own_clicks(widget.child(i), menu);
}

void build_menu(bw::Engine& engine, const UiLayout& layout, const SceneData& town, const std::vector<BusData>& buses) {
    ensure_ad_layer(engine);
    bw::Object& controller = engine.create("MenuManager");
    controller.add<bw::SoundSource>();
    MenuManager_ZR& menu = controller.add<MenuManager_ZR>();

    // Both pointers are filled by the lambdas below, which need a finished panel and so run while
    // the layout is built. Don't use them before build_ui_layout returns. They are set because
    // load_main_menu requires both panels.
    carsel_ZR* garage = nullptr;
    LevelVideo* video = nullptr;
    UiScripts scripts;
    scripts.add(menu)
        .add_on(bus_panel_path,
                [&](bw::Object& panel) -> bw::Behaviour& { return *(garage = &panel.add<carsel_ZR>()); })
        .add_on(level_panel_path,
                [&](bw::Object& panel) -> bw::Behaviour& { return *(video = &panel.add<LevelVideo>()); })
        .add_on(privacy_path, [](bw::Object& button) -> bw::Behaviour& { return button.add<Privacy_Btn>(); })
        .add_on(settings_path, [](bw::Object& panel) -> bw::Behaviour& { return panel.add<QualitySetting>(); })
        .add_on(daily_path, [](bw::Object& button) -> bw::Behaviour& { return button.add<DailyRewards>(); })
        .add_on(canvas_path, [](bw::Object& canvas) -> bw::Behaviour& { return canvas.add<ConsentSplash>(); });
    // Everything below looks widgets up in this result, so it has to stay after this call.
    const UiBuilt ui = build_ui_layout(engine, layout, scripts);
    // Needs the handlers already attached. The video offers added next aim at LevelVideo, not at
    // the menu, so they keep their click.
    silence_own_clicks(ui.at(canvas_path), menu);
    lock_levels(engine, ui, *video);
    add_slides(ui);
    add_ad_hook<onenableLSelection>(ui.at(level_panel_path), true);
    add_ad_hook<onenableexit>(ui.at(exit_panel_path), true);
    for (const char* bar : stat_bars) {
        // Dereferenced without a test because load_main_menu requires a slider at each of these
        // paths.
        bw::Slider& slider = *ui.at(std::string(bus_panel_path) + "/Stats/" + bar).get<bw::Slider>();
        slider.set_range(0.0f, stat_range);
        slider.set_value(0.0f);
    }

    build_town(engine, town);
    build_garage(engine, buses, *garage);
}

}  // namespace

// Demands every widget that the builder looks up by path, so a layout that lacks one fails while
// the scenes are being registered and not when the menu opens.
UiLayout load_main_menu(const std::filesystem::path& file) {
    UiVocabulary vocabulary;
    // The script types given to the layout loader. A script put on a widget in build_menu is not
    // listed by itself: LevelVideo is absent, and lock_levels attaches its handlers in code.
    vocabulary.scripts = {&bw::ScriptType::of<MenuManager_ZR>(), &bw::ScriptType::of<carsel_ZR>(),
                          &bw::ScriptType::of<Privacy_Btn>(), &bw::ScriptType::of<QualitySetting>(),
                          &bw::ScriptType::of<DailyRewards>(), &bw::ScriptType::of<ConsentSplash>()};
    vocabulary.colours = {{"gauge_green", gauge_green}};
    UiLayout layout = UiLayout::load(file, vocabulary);
    layout.require(canvas_path, {UiKind::canvas}, "the menu's screen");
    layout.require(bus_panel_path, {UiKind::panel}, "the garage, which holds its buttons' script");
    layout.require(level_panel_path, {UiKind::panel}, "the level panel, which remembers a button for a video");
    layout.require(privacy_path, {UiKind::button}, "the privacy policy's own button");
    layout.require(daily_path, {UiKind::button}, "the prize calendar's button, which holds its script");
    layout.require(graphics_path, {UiKind::slider}, "the graphics quality");
    for (const LevelGroup& group : level_groups) {
        const UiWidget& row = layout.require(group.path, {UiKind::panel}, "one mode's level buttons");
        for (const UiWidget& button : row.children) {
            // The added one is the caption, which the built button has besides the children in the
            // data. With the lock as third child, at index 2, one child in the data makes two and
            // is refused; two make three and pass.
            if (button.kind == UiKind::button && button.children.size() + 1 <= lock_child) {
                throw DataError(layout.file().string() + ": " + button.entry +
                                ".children: expected a lock icon as the button's third child (after its caption), found " +
                                std::to_string(button.children.size() + 1) + " children");
            }
        }
    }
    for (const Slide& slide : slides) layout.require(slide.path, {UiKind::panel}, "it slides in");
    for (const char* bar : stat_bars) {
        layout.require(std::string(bus_panel_path) + "/Stats/" + bar, {UiKind::slider}, "a bus's stat bar");
    }
    return layout;
}

// The three files are loaded before the scene is added, so one that fails to load leaves the menu
// out of the catalog. The builder holds shared pointers to the data, which keeps it alive after
// this function returns and lets each build of the menu reuse it.
void register_main_menu(bw::SceneCatalog& catalog, const std::filesystem::path& assets) {
    auto layout = std::make_shared<const UiLayout>(load_main_menu(assets / "ui" / "MainMenu.json"));
    auto town = std::make_shared<const SceneData>(
        load_scene_data(assets / "scenes" / (std::string(backdrop_scene) + ".json")));
    auto buses = std::make_shared<const std::vector<BusData>>(load_buses(assets / "buses.json"));
    catalog.add({menu_scene, 0,
                 [layout, town, buses](bw::Engine& engine) { build_menu(engine, *layout, *town, *buses); }, {}});
}

}  // namespace busway
