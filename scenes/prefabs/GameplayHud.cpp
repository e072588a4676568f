/*
 * Loads the gameplay display's layout, builds it with its scripts attached and hands the rest of
 * the scene the widgets it needs. Loading checks the paths and widget kinds first, so that
 * building can look the same paths up afterwards. The path constants tie the two steps together: a
 * widget that is newly reached by path needs a constant, a requirement and a place in the returned
 * parts. The controller also receives its win camera and sounds here, and the reset button is
 * added later by a separate call that needs the finished parts.
 */
#include "scenes/prefabs/GameplayHud.h"

#include "bus/FailReason.h"
#include "menu/UITextTypeWriter.h"
#include "bus/TripTally.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/ScriptType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/OnScreenControls.h"
#include "play/Dashboard.h"
#include "play/GameManager_ZR.h"
#include "play/DoubleReward.h"
#include "play/LevelSummary.h"
#include "play/QualitySetting.h"
#include "play/VolumeSetting.h"
#include "play/vocabulary/Vocabulary.h"
#include "scenes/prefabs/UiKit.h"
#include "scenes/ui/UiLayoutBuilder.h"

namespace busway {

namespace {

constexpr glm::vec4 warning{0.95f, 0.55f, 0.10f, 0.95f};

// The widgets the code reaches by path; the layout is refused without them.
constexpr const char* controls_path = "Canvas/ControlPanel";
constexpr const char* message_path = "Canvas/Message";
constexpr const char* park_path = "Canvas/ParkIndicator";
constexpr const char* refill_path = "Canvas/RefillNotice";
constexpr const char* fade_path = "Canvas/FadePanel";
constexpr const char* minimap_path = "Canvas/Minimap";
constexpr const char* briefing_path = "Canvas/InstructionPanel/Briefing";
constexpr const char* dashboard_path = "DrivingCanvas/Dashboard";
constexpr const char* fail_path = "Canvas/FailPanel";
constexpr const char* canvas_path = "Canvas";
constexpr const char* double_reward_path = "Canvas/CompletePanel/DoubleReward";
constexpr const char* settings_path = "Canvas/SettingPanel";
constexpr const char* fire_warning_path = "Canvas/FireWarning";
constexpr const char* fire_words_path = "Canvas/FireWarning/Text";
constexpr const char* lightpanel_path = "Canvas/LightPanel";
constexpr const char* red_lamp_path = "Canvas/LightPanel/Red";
constexpr const char* yellow_lamp_path = "Canvas/LightPanel/Yellow";
constexpr const char* green_lamp_path = "Canvas/LightPanel/Green";
constexpr const char* warden_path = "Canvas/WardenWhistle";
constexpr const char* fine_path = "Canvas/Fine";
constexpr const char* clock_path = "Canvas/LevelClock";

// The controller is given the rig, not the camera. The camera hangs 6 up and 14 back as the rig's
// child, so moving or turning the rig carries it along, and it stays inactive until it is wanted.
void add_win_camera(bw::Engine& engine, bw::Behaviour& gm) {
    bw::Object& rig = engine.create("WinCamera");
    bw::Object& camera = engine.create("Camera", &rig);
    camera.set_local_position({0, 6, -14});
    camera.set_active(false);
    bind_field(gm, "wincam", rig);
}

/// A looping source; enabled ones play whenever their object is shown.
bw::SoundSource& looping_sound(bw::Engine& engine, bw::Object& parent, const std::string& name, const std::string& clip,
                               bool enabled) {
    // Each sound gets an object of its own, so that it can be bound and switched without touching
    // the others.
    bw::SoundSource& source = engine.create(name, &parent).add<bw::SoundSource>();
    source.set_clip(clip);
    source.set_loop(true);
    source.set_enabled(enabled);
    return source;
}

/// The controller's sounds, on its own object; returns the gameplay music.
bw::Object& add_sounds(bw::Engine& engine, bw::Behaviour& gm) {
    bw::Object& own = gm.object();
    // This source sits on the controller's own object, whereas the sounds below are children,
    // because the controller's fields are bound to whole objects.
    bw::SoundSource& engine_sound = own.add<bw::SoundSource>();
    engine_sound.set_clip("engine_rev");
    engine_sound.set_loop(true);
    engine_sound.set_follows_engine(true);
    engine_sound.set_enabled(false);
    for (int horn = 1; horn <= 3; ++horn) {
        const std::string n = std::to_string(horn);
        // The three horns are bound to the same field in turn, so the loop's order is the order in
        // which the controller receives them.
        bind_field(gm, "horn_sound", looping_sound(engine, own, "Horn" + n, "horn_" + n, false).object());
    }
    bind_field(gm, "reverse_sound", looping_sound(engine, own, "ReverseBeeper", "reverse_beeper", false).object());
    // The other way round from the horns: the source is enabled and its object is inactive, so
    // activating the object is enough to start the sound.
    bw::Object& coins = looping_sound(engine, own, "CoinSound", "coin_count", true).object();
    coins.set_active(false);
    bind_field(gm, "coin_sound", coins);
    return looping_sound(engine, own, "GameplayMusic", "gameplay_music", false).object();
}

}  // namespace

UiLayout load_gameplay_hud(const std::filesystem::path& file) {
    UiVocabulary vocabulary;
    // The script types that the layout can refer to. Apart from the controller, which the caller
    // passes in, each is attached in build_gameplay_hud, so the two places have to be kept in
    // step.
    vocabulary.scripts = {&bw::ScriptType::of<GameManager_ZR>(), &bw::ScriptType::of<bw::OnScreenControls>(),
                          &bw::ScriptType::of<Dashboard>(), &bw::ScriptType::of<FailReason>(),
                          &bw::ScriptType::of<LevelSummary>(), &bw::ScriptType::of<DoubleReward>(),
                          &bw::ScriptType::of<VolumeSetting>(), &bw::ScriptType::of<QualitySetting>()};
    vocabulary.colours = {{"gauge_green", gauge_green}};
    UiLayout layout = UiLayout::load(file, vocabulary);
    // Used where the code needs the widget's object and not a particular component. As a named
    // list it keeps its values alive for the whole function.
    const std::initializer_list<UiKind> any_widget = {UiKind::panel, UiKind::label, UiKind::image, UiKind::button,
                                                 UiKind::slider};
    layout.require(controls_path, {UiKind::panel}, "the driving controls, which hold their buttons' script");
    layout.require(message_path, {UiKind::label}, "the pickups write into it");
    layout.require(park_path, {UiKind::image, UiKind::panel}, "the parking indicator fills it");
    layout.require(refill_path, any_widget, "shown when a refuel point fills the tank");
    layout.require(fade_path, any_widget, "the bus fades the screen with it");
    layout.require(minimap_path, any_widget, "the minimap camera draws into it");
    layout.require(briefing_path, {UiKind::label}, "the level's instructions");
    layout.require(dashboard_path, {UiKind::panel}, "the dashboard, which holds its labels' script");
    layout.require(settings_path, {UiKind::panel}, "the settings panel, which holds the volume's and the quality's scripts");
    layout.require(fail_path, {UiKind::panel}, "the fail panel, which holds the script that words the reason");
    layout.require(fire_warning_path, any_widget, "shown before the bus catches fire");
    layout.require(fire_words_path, {UiKind::label}, "what the bus fire's warning says");
    layout.require(lightpanel_path, any_widget, "the bus shows the light ahead in it");
    for (const char* lamp : {red_lamp_path, yellow_lamp_path, green_lamp_path}) {
        layout.require(lamp, any_widget, "the indicator lights it for the light ahead");
    }
    layout.require(warden_path, any_widget, "shown while the warden whistles at a red light");
    // This has to be a label because add_clock hands the object's Label to the Timmer as its
    // countdown text.
    layout.require(clock_path, {UiKind::label}, "a timed level's clock, shown all level");
    // This has to be a label because build_gameplay_hud fetches its Label component and disables
    // it straight away.
    layout.require(fine_path, {UiKind::label}, "the red-light fine, switched on while it shows");
    layout.require(double_reward_path, {UiKind::button}, "the double reward offer, which holds its script");
    return layout;
}

// Works in three steps: register the scripts, build the layout, collect the parts. A script has to
// be registered before build_ui_layout is called to be part of the build. The layout should come
// from load_gameplay_hud, whose requirements cover the paths looked up below.
GameplayHudParts build_gameplay_hud(bw::Engine& engine, const UiLayout& layout, bw::Behaviour& controller,
                                    const std::vector<std::string>& briefings) {
    UiScripts scripts;
    scripts.add(controller).add_on(controls_path, [](bw::Object& panel) -> bw::Behaviour& {
        return panel.add<bw::OnScreenControls>();
    });
    scripts.add_on(dashboard_path, [](bw::Object& panel) -> bw::Behaviour& { return panel.add<Dashboard>(); });
    scripts.add_on(canvas_path, [](bw::Object& canvas) -> bw::Behaviour& { return canvas.add<LevelSummary>(); });
    // Not named by the layout: it only feeds the summary what the bus's scripts count.
    scripts.add_on(canvas_path, [](bw::Object& canvas) -> bw::Behaviour& {
        // LevelSummary is registered for this canvas just before, and the tally's field is bound
        // to the same canvas, so keep the two in this order.
        TripTally& tally = canvas.add<TripTally>();
        bind_field(tally, "summary", canvas);
        return tally;
    });
    scripts.add_on(settings_path, [](bw::Object& panel) -> bw::Behaviour& { return panel.add<VolumeSetting>(); });
    scripts.add_on(settings_path, [](bw::Object& panel) -> bw::Behaviour& { return panel.add<QualitySetting>(); });
    scripts.add_on(fail_path, [](bw::Object& panel) -> bw::Behaviour& { return panel.add<FailReason>(); });
    scripts.add_on(double_reward_path, [](bw::Object& button) -> bw::Behaviour& { return button.add<DoubleReward>(); });
    // Captures the briefings by reference, so the caller's vector has to stay alive while the
    // layout is being built.
    scripts.add_on(briefing_path, [&briefings](bw::Object& label) -> bw::Behaviour& {
        UITextTypeWriter& typing = label.add<UITextTypeWriter>();
        typing.statement = briefings;
        bind_field(typing, "txt", label);
        return typing;
    });
    const UiBuilt hud = build_ui_layout(engine, layout, scripts);
    add_win_camera(engine, controller);

    // The parts are plain pointers to objects in the scene; the struct owns none of them and is
    // usable only while they exist.
    GameplayHudParts parts;
    parts.controlpanel = &hud.at(controls_path);
    parts.message = &hud.at(message_path);
    parts.park_img = &hud.at(park_path);
    parts.refill = &hud.at(refill_path);
    parts.fadepanel = &hud.at(fade_path);
    parts.minimap = &hud.at(minimap_path);
    parts.fire_warning = &hud.at(fire_warning_path);
    parts.fire_words = &hud.at(fire_words_path);
    parts.gameplay_sound = &add_sounds(engine, controller);
    parts.lightpanel = &hud.at(lightpanel_path);
    parts.red_lamp = &hud.at(red_lamp_path);
    parts.yellow_lamp = &hud.at(yellow_lamp_path);
    parts.green_lamp = &hud.at(green_lamp_path);
    parts.warden_whistle = &hud.at(warden_path);
    // The whistle is heard each time the warden shows.
    parts.warden_whistle->add<bw::SoundSource>().set_clip(GameManager_ZR::whistle_clip);
    parts.clock = &hud.at(clock_path);
    parts.fine = &hud.at(fine_path);
    // Only the label component is disabled, not its object, so showing the fine means enabling the
    // label rather than activating the object.
    parts.fine->get<bw::Label>()->set_enabled(false);
    return parts;
}

// The button is a child of the control panel, so it is hidden whenever that panel is. It starts
// inactive, and the recovery script gets hold of it through its "button" field. Clicks go the
// other way by name, so renaming OnResetButton in the script means changing the string here too.
void add_reset_button(bw::Engine& engine, const GameplayHudParts& hud, bw::Behaviour& recovery) {
    // Above the bus in the chase view, where a driver looking at a stuck bus sees it.
    const Place above_bus{{0.5f, 0.5f}, {0, 110}, {240, 80}, {0.5f, 0.5f}, std::nullopt};
    bw::Button& reset = UiKit(engine).button(*hud.controlpanel, "ResetButton", above_bus, "RESET", warning);
    reset.add_on_click(bw::ButtonHandler{bw::Ref<bw::Behaviour>(recovery), "OnResetButton", std::nullopt});
    reset.set_role(bw::ButtonRole::reset);
    reset.object().set_active(false);
    bind_field(recovery, "button", reset.object());
}

}  // namespace busway
