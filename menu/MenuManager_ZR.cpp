/*
 * Drives the main menu from the progress store. Button handlers switch panels and store the chosen
 * mode, level and bus; start restores the panel, volume and level marker; update then reads the
 * store every frame, so handlers need not refresh the balance or the level buttons themselves.
 * Loading runs through flags: OnBusSelectButton or FreeModeBtn raises one, update fills the bar,
 * and a full bar loads the scene of the stored mode.
 */
#include "menu/MenuManager_ZR.h"

#include "menu/LevelButton.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "play/vocabulary/ProgressKeys.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace busway {

namespace {

using M = MenuManager_ZR;

constexpr int fresh_balance = 10000;
// From empty, the bar needs 0.95 / 0.2 = 4.75 seconds of game time to reach the point where the
// load starts.
constexpr float loading_per_second = 0.2f;
constexpr float loading_done = 0.95f;

// One table for both ways into a scene, so a load never waits for a scene that no branch names.
constexpr std::array<std::string_view, 5> mode_scenes{"FreeMode_ZR", "GamePlay_ZR", "GreenLand_ZR", "RacingMode_ZR",
                                                      "OpenWorld_ZR"};

/// The gameplay scene of a game mode; nullopt for a number no mode has.
std::optional<std::string_view> scene_of_mode(int mode) {
    // The mode number is the index into the table, so the order of the scenes matters: 0 gives
    // FreeMode_ZR and 4 gives OpenWorld_ZR.
    if (mode < 0 || static_cast<std::size_t>(mode) >= mode_scenes.size()) return std::nullopt;
    return mode_scenes[static_cast<std::size_t>(mode)];
}

// A mode has levels exactly when it has a key for its unlock count; the free modes have none.
bool has_numbered_levels(int mode) { return keys::max_mode_key(mode).has_value(); }

/// Puts `marker` where `button` is, as the player sees it, whatever parent each has.
void move_onto(bw::Object& marker, const bw::Object& button) {
    auto* mark = marker.get<bw::RectTransform>();
    const auto* target = button.get<bw::RectTransform>();
    if (mark == nullptr || target == nullptr) return;
    // Under one parent, equal anchors, pivot and anchored position mean the same place, so they
    // can be copied directly.
    if (marker.parent() == button.parent()) {
        mark->set_anchors(target->anchor_min(), target->anchor_max());
        mark->set_pivot(target->pivot());
        mark->set_anchored_position(target->anchored_position());
        return;
    }
    // Under different parents those values are not comparable, so the marker moves by the distance
    // between the two screen centres. From (100, 50) to a button at (160, 90) it moves by (60, 40)
    // and keeps its own anchors and pivot.
    mark->set_anchored_position(mark->anchored_position() + target->screen_rect().centre() - mark->screen_rect().centre());
}

}  // namespace

void MenuManager_ZR::describe(bw::ScriptBuilder<MenuManager_ZR>& s) {
    s.field("playpanel", &M::playpanel)
        .field("modepanel", &M::modepanel)
        .field("settingpanel", &M::settingpanel)
        .field("LevelPanel", &M::LevelPanel)
        .field("BusPanel", &M::BusPanel)
        .field("exitpanel", &M::exitpanel)
        .field("loadingpanel", &M::loadingpanel)
        .field("next_Btn", &M::next_Btn)
        .field("balance", &M::balance)
        .field("levels", &M::levels)
        .field("green_levels", &M::green_levels)
        .field("race_levels", &M::race_levels)
        .field("carrier", &M::carrier)
        .field("green", &M::green)
        .field("racing", &M::racing)
        .field("glow_carrier", &M::glow_carrier)
        .field("glow_green", &M::glow_green)
        .field("glow_racing", &M::glow_racing)
        .field("sound", &M::sound)
        .field("loading_img", &M::loading_img)
        .method("OnPlayButton", &M::OnPlayButton)
        .method("OnModeButton", &M::OnModeButton)
        .method("FreeModeBtn", &M::FreeModeBtn)
        .method("OnModeBackButton", &M::OnModeBackButton)
        .method("OnLevelButton", &M::OnLevelButton)
        .method("OnLevelBackButton", &M::OnLevelBackButton)
        .method("OnNextButton", &M::OnNextButton)
        .method("OnBusBackButton", &M::OnBusBackButton)
        .method("OnBusSelectButton", &M::OnBusSelectButton)
        .method("OnBusButton", &M::OnBusButton)
        .method("OnSettingButton", &M::OnSettingButton)
        .method("OnSettingOkButton", &M::OnSettingOkButton)
        .method("OnExitButton", &M::OnExitButton)
        .method("ExitYesButton", &M::ExitYesButton)
        .method("ExitNoButton", &M::ExitNoButton)
        .method("OnRateButton", &M::OnRateButton)
        .method("OnMoreGameButton", &M::OnMoreGameButton)
        .method("Privacy_Button", &M::Privacy_Button)
        .instance(&menu_Instance);
}

void MenuManager_ZR::awake() {
    menu_Instance = bw::Ref<MenuManager_ZR>(this);
    // The test is on the value, not on whether the key exists: a balance of exactly 0 becomes
    // 10000 each time the menu awakes.
    if (engine().store().get_int(keys::current_balance) == 0) engine().store().set_int(keys::current_balance, fresh_balance);
}

void MenuManager_ZR::start() {
    if (next == 1) {
        set_shown(&M::playpanel, false);
        // Back from free drive or open world there is no level to choose: the player picks a mode.
        const int mode = stored(keys::current_mode);
        if (has_numbered_levels(mode)) {
            set_shown(&M::LevelPanel, true);
        } else {
            engine().log("Current_Mode " + std::to_string(mode) + " has no levels; showing the modes");
            set_shown(&M::modepanel, true);
        }
    }
    // The menu always starts at full global volume; the player's own volume is the slider's.
    engine().listener().volume = 1.0f;
    bw::Store& store = engine().store();
    // Without a stored volume the slider keeps the value it has and kept_volume_ stays empty, so
    // the first pass of follow_volume with a slider stores that value.
    if (store.has(keys::audio_vol)) {
        const float volume = store.get_float(keys::audio_vol);
        // A stored NaN puts the slider at 0. kept_volume_ still holds the NaN, which equals
        // nothing, so the next follow_volume replaces it in the store.
        if (bw::Slider* slider = linked(&M::sound)) slider->set_value(std::isnan(volume) ? 0.0f : volume);
        kept_volume_ = volume;
    }
    set_shown(&M::next_Btn, false);
    if (bw::Image* bar = linked(&M::loading_img)) bar->set_fill_amount(0.0f);
    // The level must move on before it is read for the marker below: after winning level 3 the
    // marker goes to level 4. Clearing the flag keeps a later menu start from counting the same
    // win again.
    if (is_lvl_win) {
        store.set_int(keys::level_num, saturating_add(stored(keys::level_num), 1));
        is_lvl_win = false;
    }
    const int level = stored(keys::level_num);
    switch (stored(keys::current_mode)) {
        // A stored level of 0 or less puts the marker on the first button.
        case modes::carrier: place_marker(&M::glow_carrier, &M::levels, std::max(level, 1)); break;
        case modes::green_land: place_marker(&M::glow_green, &M::green_levels, std::max(level, 1)); break;
        case modes::racing: place_marker(&M::glow_racing, &M::race_levels, std::max(level, 1)); break;
        default: break;
    }
}

void MenuManager_ZR::update() {
    const int mode = stored(keys::current_mode);
    show_mode_group(mode);
    open_unlocked(mode);
    if (bw::Label* label = linked(&M::balance)) label->set_text(std::to_string(stored(keys::current_balance)));
    follow_volume();
    fill_loading_bar();
}

void MenuManager_ZR::show_mode_group(int mode) {
    // A free mode has no group of its own, so the groups stay as they were.
    if (!has_numbered_levels(mode)) return;
    set_shown(&M::carrier, mode == modes::carrier);
    set_shown(&M::green, mode == modes::green_land);
    set_shown(&M::racing, mode == modes::racing);
}

void MenuManager_ZR::open_unlocked(int mode) {
    // A pointer to the member, rather than to the vector, lets linked resolve an element and
    // field_name name the row in the log.
    std::vector<bw::ObjectRef> M::*buttons = nullptr;
    switch (mode) {
        case modes::carrier: buttons = &M::levels; break;
        case modes::green_land: buttons = &M::green_levels; break;
        case modes::racing: buttons = &M::race_levels; break;
        default: return;
    }
    const int open = stored(*keys::max_mode_key(mode));
    const std::size_t count = (this->*buttons).size();
    // The loop stops at the shorter of the two: a count of 12 opens all of a row of 10, and a
    // count of 0 opens none. Buttons are only opened here, never locked again.
    for (std::size_t i = 0; static_cast<long long>(i) < open && i < count; ++i) {
        bw::Object* button = linked(buttons, i);
        // An element that links to nothing is passed over silently. One that lacks its parts is
        // logged, once, because this runs every frame.
        if (button != nullptr && !open_level_button(*button)) {
            log_once(field_name(buttons) + "[" + std::to_string(i) + "] has no button with a lock child; skipped");
        }
    }
}

void MenuManager_ZR::follow_volume() {
    bw::Slider* slider = linked(&M::sound);
    if (slider == nullptr) return;
    const float volume = slider->value();
    if (bw::SoundSource* source = object().get<bw::SoundSource>()) source->set_volume(volume);
    // The sound source follows the slider every frame, but the store is written only on a change.
    // An empty kept_volume_ differs from every value, so the first pass writes.
    if (kept_volume_ == volume) return;
    engine().store().set_float(keys::audio_vol, volume);
    kept_volume_ = volume;
}

void MenuManager_ZR::fill_loading_bar() {
    // Either flag will do, since both ways in end in the same load of the stored mode.
    if (!isloading && !isfree) return;
    bw::Image* bar = linked(&M::loading_img);
    // The bar itself holds the progress, so a linked loading_img is a precondition for the load.
    if (bar == nullptr) return;
    bar->set_fill_amount(bar->fill_amount() + loading_per_second * static_cast<float>(engine().clock().delta_time));
    if (bar->fill_amount() < loading_done) return;
    // The load is asked for once, whichever way it was started.
    isloading = false;
    isfree = false;
    load_chosen_mode();
}

void MenuManager_ZR::load_chosen_mode() {
    const int mode = stored(keys::current_mode);
    // The mode is read from the store only now, so a handler that starts a load must have stored
    // it beforehand.
    if (const std::optional<std::string_view> scene = scene_of_mode(mode)) {
        engine().load_scene(*scene);
        return;
    }
    engine().log("Current_Mode " + std::to_string(mode) + " has no scene to load; showing the modes");
    set_shown(&M::loadingpanel, false);
    set_shown(&M::modepanel, true);
    // Emptied so that the next try fills the bar from 0 instead of finishing at once from 0.95.
    if (bw::Image* bar = linked(&M::loading_img)) bar->set_fill_amount(0.0f);
}

void MenuManager_ZR::place_markers(int level) {
    place_marker(&M::glow_carrier, &M::levels, level);
    place_marker(&M::glow_green, &M::green_levels, level);
    place_marker(&M::glow_racing, &M::race_levels, level);
}

void MenuManager_ZR::place_marker(bw::ObjectRef M::*marker, std::vector<bw::ObjectRef> M::*buttons, int level) {
    // Levels count from 1 and the row from 0: level 5 uses index 4. In a row of 10, levels 0 and
    // 11 leave the marker where it is.
    if (level < 1 || static_cast<std::size_t>(level) > (this->*buttons).size()) return;
    bw::Object* glow = linked(marker);
    bw::Object* button = linked(buttons, static_cast<std::size_t>(level - 1));
    if (glow != nullptr && button != nullptr) move_onto(*glow, *button);
}

// Buttons.

void MenuManager_ZR::OnPlayButton() {
    click();
    set_shown(&M::playpanel, false);
    set_shown(&M::modepanel, true);
    report("MainMenu_Play", "");
}

void MenuManager_ZR::OnModeButton(int mod) {
    // The next update reads this value to show the matching group and open its buttons on the
    // level panel.
    engine().store().set_int(keys::current_mode, mod);
    set_shown(&M::modepanel, false);
    set_shown(&M::LevelPanel, true);
    click();
    switch (mod) {
        case modes::carrier: report("Carrier_Mode_Selected", std::to_string(mod)); break;
        case modes::green_land: report("GreenLand_Mode_Selected", std::to_string(mod)); break;
        case modes::racing: report("Racing_Mode_Selected", std::to_string(mod)); break;
        default: break;
    }
}

void MenuManager_ZR::FreeModeBtn(int mode) {
    engine().store().set_int(keys::current_mode, mode);
    set_shown(&M::loadingpanel, true);
    set_shown(&M::modepanel, false);
    // A free mode skips the level and bus panels; from here update fills the bar and then loads
    // the mode stored above.
    isfree = true;
    click();
    if (mode == modes::free_drive) report("Free_Mode_Selected", std::to_string(mode));
    else if (mode == modes::open_world) report("OpenWorld_Mode_Selected", std::to_string(mode));
}

void MenuManager_ZR::OnModeBackButton() {
    set_shown(&M::playpanel, true);
    set_shown(&M::modepanel, false);
    click();
}

void MenuManager_ZR::OnLevelButton(int lvl) {
    // The level is stored as counted from 1, the form that place_markers and start expect.
    engine().store().set_int(keys::level_num, lvl);
    click();
    set_shown(&M::next_Btn, true);
    place_markers(lvl);
    report("Level_Button_Pressed", std::to_string(lvl));
}

void MenuManager_ZR::OnLevelBackButton() {
    set_shown(&M::LevelPanel, false);
    set_shown(&M::modepanel, true);
    // Hidden again so that, on return, the player must choose a level before going on.
    set_shown(&M::next_Btn, false);
    click();
}

void MenuManager_ZR::OnNextButton() {
    set_shown(&M::BusPanel, true);
    set_shown(&M::LevelPanel, false);
    click();
}

void MenuManager_ZR::OnBusBackButton() {
    click();
    // The next button is left alone here, so the level already chosen can be taken on without
    // pressing it again.
    set_shown(&M::LevelPanel, true);
    set_shown(&M::BusPanel, false);
}

void MenuManager_ZR::OnBusSelectButton() {
    // Nothing loads yet: the flag lets update fill the bar, and the load follows once it reaches
    // 0.95.
    isloading = true;
    set_shown(&M::loadingpanel, true);
    click();
}

void MenuManager_ZR::OnBusButton(int bus) {
    click();
    engine().store().set_int(keys::player_bus, bus);
    // Choosing a bus leads back to the modes; starting the load is left to OnBusSelectButton.
    set_shown(&M::modepanel, true);
    set_shown(&M::BusPanel, false);
}

void MenuManager_ZR::OnSettingButton() {
    set_shown(&M::settingpanel, true);
    set_shown(&M::playpanel, false);
    click();
}

void MenuManager_ZR::OnSettingOkButton() {
    set_shown(&M::playpanel, true);
    set_shown(&M::settingpanel, false);
    click();
}

void MenuManager_ZR::OnExitButton() {
    set_shown(&M::exitpanel, true);
    set_shown(&M::playpanel, false);
    click();
    report("Exit_Button_ ", "");
}

void MenuManager_ZR::ExitYesButton() {
    // The report below still has to go out, so this order relies on request_quit returning to its
    // caller.
    engine().services().request_quit();
    report("Exit_Yes_", "");
}

void MenuManager_ZR::ExitNoButton() {
    set_shown(&M::playpanel, true);
    set_shown(&M::exitpanel, false);
    click();
    report("Exit_No_", "");
}

void MenuManager_ZR::OnRateButton() {
    // The address comes from the settings by key, as for the other two web buttons, so it can
    // change without touching this code.
    engine().services().open_url(engine().settings().text("store_url"));
    report("Rate_Button", "");
}

void MenuManager_ZR::OnMoreGameButton() {
    engine().services().open_url(engine().settings().text("more_games_url"));
    report("MoreGames_Button_ ", "");
}

void MenuManager_ZR::Privacy_Button() { engine().services().open_url(engine().settings().text("privacy_url")); }

// What the handlers share.

void MenuManager_ZR::click() {
    // The source is looked up on the menu's own object at each click; without one the click is
    // silent and the handler carries on.
    if (bw::SoundSource* source = object().get<bw::SoundSource>()) source->play_one_shot(buttonsound);
}

void MenuManager_ZR::report(std::string_view name, std::string_view value) { engine().services().analytics(name, value); }

int MenuManager_ZR::stored(std::string_view key) const { return engine().store().get_int(key); }

}  // namespace busway
