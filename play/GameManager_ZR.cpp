/*
 * Runs a driving level from scene start to its outcome. start() reads mode, level and bus from the
 * store, sets the scene up and draws the reward; update() then handles fines, fuel, balance,
 * refuelling and the reward count-up each frame. outcome_ leaves open once, so the first of win
 * and failure stands and the other is turned away. Panels share the engine's clock, and
 * settled_time_scale() decides whether it may run again when one closes. The balance is kept in
 * the store and read afresh for each change.
 */
#include "play/GameManager_ZR.h"

#include "menu/MenuManager_ZR.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace busway {

namespace {

constexpr std::string_view main_menu_scene = "MainMenu_ZR";

constexpr int first_level = 1;
constexpr int last_level = levels_per_mode;
// In these levels LevelSelection() switches off the bus's child at index bus_part_child.
constexpr std::array levels_without_bus_part{4, 7, 12, 15};
constexpr std::size_t bus_part_child = 2;
constexpr std::array levels_with_health_gauge{8, 9};

// Indexed by the stored mode number, so the order of the entries matters: mode 0 reports under the
// first.
constexpr std::array<std::string_view, 5> mode_events{
    "City_free_mode_", "Carrier_mode_", "GreenLand_mode_", "Racing_mode_", "OpenWorld_mode_"};

// Each image stays for one step, so four images put 4 × 1.5 = 6 s before the controls appear.
constexpr double countdown_step_seconds = 1.5;
constexpr std::size_t countdown_images = 4;
constexpr double continue_delay = 0.3;
constexpr double win_cam_delay = 0.2;

constexpr int speed_limit_level = 7;
constexpr double speed_notice_seconds = 1.5;
constexpr double speed_fine_interval = 5.0;

// A full tank lasts about 154 s of driving.
constexpr float fuel_per_second = -0.0065f;
// From a full gauge the warning comes after about 0.85 / 0.0065 = 131 s of burning, and the level
// fails after about 0.99 / 0.0065 = 152 s.
constexpr float low_fuel = 0.15f;
constexpr float empty_tank = 0.01f;

// Refuelling costs per frame, not per second: the game's price, whatever the frame rate.
constexpr int refuel_min_balance = 1000;
constexpr int refuel_cost_per_frame = 2;
constexpr float refuel_per_second = 0.1f;
constexpr float cash_slider_per_second = -0.02f;
// A purchase whose slider starts at 0 ends after about 9.9 s; at 60 frames a second that is some
// 594 frames, or 1188 in cash.
constexpr float refuel_full = 0.99f;

constexpr int reward_min = 4999;
constexpr int reward_end = 25001;  // exclusive
// Added per frame, not per second: from zero, a reward of 25000 is counted up in about 50 frames.
constexpr int reward_step = 500;
constexpr int win_cam_margin = 50;

bool contains(const auto& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

using G = GameManager_ZR;

}  // namespace

// Registers the fields and methods by name. invoke() in charge_speed_fine() uses two of these
// strings, "speed_img" and "chek_condition", so a renamed entry has to change there as well.
void GameManager_ZR::describe(bw::ScriptBuilder<GameManager_ZR>& s) {
    s.field("horn_sound", &G::horn_sound)
        .field("reverse_sound", &G::reverse_sound)
        .field("fuel_img", &G::fuel_img)
        .field("bus_health", &G::bus_health)
        .field("bus_health_img", &G::bus_health_img)
        .field("balance", &G::balance)
        .field("earned_reward", &G::earned_reward)
        .field("pausepanel", &G::pausepanel)
        .field("failpanel", &G::failpanel)
        .field("completepanel", &G::completepanel)
        .field("cross_w", &G::cross_w)
        .field("door_btn", &G::door_btn)
        .field("fuel_info", &G::fuel_info)
        .field("settingpanel", &G::settingpanel)
        .field("wincam", &G::wincam)
        .field("rcc_canves", &G::rcc_canves)
        .field("coin_sound", &G::coin_sound)
        .field("speed_limit_img", &G::speed_limit_img)
        .field("controlpanel", &G::controlpanel)
        .field("instructionpanel", &G::instructionpanel)
        .field("buy_feul_now", &G::buy_feul_now)
        .field("low_cash_panel", &G::low_cash_panel)
        .field("race_count", &G::race_count)
        .field("suspect_img", &G::suspect_img)
        .field("Player_Bus", &G::Player_Bus)
        .field("Levels", &G::Levels)
        .field("Player_Bus_Pos", &G::Player_Bus_Pos)
        .field("feul_slider", &G::feul_slider)
        .field("cash_slider", &G::cash_slider);
    s.method("OnLevelComplete", &G::OnLevelComplete)
        .method("OnLevelFail", &G::OnLevelFail)
        .method("OnPauseButton", &G::OnPauseButton)
        .method("OnResumeButton", &G::OnResumeButton)
        .method("OnRestartButton", &G::OnRestartButton)
        .method("OnNextButton", &G::OnNextButton)
        .method("OnHomeButton", &G::OnHomeButton)
        .method("OnSettingButton", &G::OnSettingButton)
        .method("OnSettingCancel", &G::OnSettingCancel)
        .method("OkButton", &G::OkButton)
        .method("OnBusDoorButton", &G::OnBusDoorButton)
        .method("OnPointerDown", &G::OnPointerDown)
        .method("OnPointerUp", &G::OnPointerUp)
        .method("OnHornPointerDown1", &G::OnHornPointerDown1)
        .method("OnHornPointerUp1", &G::OnHornPointerUp1)
        .method("OnHornPointerDown2", &G::OnHornPointerDown2)
        .method("OnHornPointerUp2", &G::OnHornPointerUp2)
        .method("OnHornPointerDown3", &G::OnHornPointerDown3)
        .method("OnHornPointerUp3", &G::OnHornPointerUp3)
        .method("crossFunction", &G::crossFunction)
        .method("buy_feul", &G::buy_feul)
        .method("buy_feul_cancel", &G::buy_feul_cancel)
        .method("buy_now", &G::buy_now)
        .method("speed_img", &G::speed_img)
        .method("chek_condition", &G::chek_condition);
    // start_routine() looks the routines up by these exact strings, odd spelling included.
    s.routine("race_count_wait", &G::race_count_wait)
        .routine("Compelete", &G::Compelete)
        .routine("win_cam_wait", &G::win_cam_wait)
        .instance(&instance);
}

void GameManager_ZR::awake() {
    // The first manager to wake keeps the slot; a later one leaves it alone while the first still
    // exists.
    if (instance.get() == nullptr) instance = bw::Ref<GameManager_ZR>(this);
    // Its own source, so that an event is heard whichever of the scene's sounds are switched off.
    effects_ = bw::Ref<bw::SoundSource>(&engine().create("Effects", &object()).add<bw::SoundSource>());
}

void GameManager_ZR::play_effect(std::string clip, float volume) {
    if (bw::SoundSource* effects = effects_.get()) effects->play_one_shot(std::move(clip), volume);
}

void GameManager_ZR::start() {
    const int level = stored(keys::level_num);
    report("Current_Playing_Level", level);
    const int mode = stored(keys::current_mode);
    report("Current_Playing_Mode", mode);
    show_chosen_bus();
    isbusdoor_open = false;
    isfuel = false;
    // The time scale belongs to the engine and not to this object, so the level sets it rather
    // than relying on what ran before.
    engine().set_time_scale(1.0);
    LevelSelection();
    set_shown(&G::completepanel, false);
    set_shown(&G::wincam, false);
    set_shown(&G::rcc_canves, true);
    engine().listener().volume = stored_volume();
    open_level(mode);
    // Drawn once per level, from 4999 to 25000 inclusive. The count-up, the payments and the
    // doubling all work on this one number.
    num = engine().random().random_int(reward_min, reward_end);
    if (contains(levels_with_health_gauge, level)) set_shown(&G::bus_health_img, true);
    report_mode_choice(mode, level);
}

// The order shows on screen: a fine is taken before the balance is written and appears in the same
// frame, while the cost of refuelling is taken after it and appears in the next.
void GameManager_ZR::update() {
    charge_speed_fine();
    burn_fuel();
    show_balance();
    refuel_with_cash();
    count_reward();
}

void GameManager_ZR::show_chosen_bus() {
    const int index = stored(keys::mnum);
    // This only logs the bad index; the fallback to bus 0 itself is made in chosen_bus().
    if (!has_bus(index) && !Player_Bus.empty()) {
        engine().log("MNum " + std::to_string(index) + " is not a bus of this scene; showing bus 0");
    }
    if (bw::Object* bus = chosen_bus()) bus->set_active(true);
}

// The modes open in two ways. Carrier and green land show the instructions and wait for
// OkButton(); free drive, racing and open world run the countdown, and race_count_wait() brings up
// the controls. An unknown mode changes nothing.
void GameManager_ZR::open_level(int mode) {
    switch (mode) {
        case modes::carrier:
        case modes::green_land:
            set_shown(&G::instructionpanel, true);
            set_shown(&G::controlpanel, false);
            break;
        case modes::free_drive:
        case modes::racing:
        case modes::open_world:
            set_shown(&G::controlpanel, false);
            set_shown(&G::instructionpanel, false);
            set_shown(&G::race_count, true);
            // The first image is shown here, which is why the loop in race_count_wait() starts at
            // 1.
            set_child_shown(&G::race_count, 0, true);
            play_effect(countdown_clip);
            start_routine("race_count_wait");
            break;
        default:
            break;
    }
}

void GameManager_ZR::report_mode_choice(int mode, int level) {
    // The sign is tested before the cast, since a negative mode would turn into a huge index.
    if (mode >= 0 && static_cast<std::size_t>(mode) < mode_events.size()) {
        report(mode_events[static_cast<std::size_t>(mode)], level);
    }
    // The stored current_lvl is reported one higher: 3 goes out as 4.
    report("Select_Mode" + std::to_string(stored(keys::mode)) + "_", saturating_add(stored(keys::current_lvl), 1));
}

void GameManager_ZR::LevelSelection() {
    const int level = stored(keys::level_num);
    if (level < first_level || level > last_level) return;
    // Both arrays are checked before anything moves, so a short one leaves the whole scene as designed.
    bw::Object* root = level_element(&G::Levels, level);
    bw::Object* marker = level_element(&G::Player_Bus_Pos, level);
    if (root == nullptr || marker == nullptr) return;
    // From here on the level's root is active even if no bus can be placed.
    root->set_active(true);
    bw::Object* bus = chosen_bus();
    if (bus == nullptr) return;
    bus->set_position(marker->position());
    bus->set_rotation(marker->rotation());
    if (!contains(levels_without_bus_part, level)) return;
    // The child count is checked first because a bus with fewer than three children has no index
    // 2.
    if (bus_part_child < bus->child_count()) bus->child(bus_part_child).set_active(false);
    else log_once(field_name(&G::Player_Bus) + " has no child " + std::to_string(bus_part_child) + "; skipped");
}

bw::Object* GameManager_ZR::level_element(std::vector<bw::ObjectRef> GameManager_ZR::*array, int level) {
    // Levels count from 1 and elements from 0, so level 7 reads element 6. Level 0 would wrap to a
    // huge index and be turned away by the bounds check below.
    const auto index = static_cast<std::size_t>(level - 1);
    if (const std::size_t elements = (this->*array).size(); index >= elements) {
        engine().log("level " + std::to_string(level) + " has no element in " + field_name(array) + " (" +
                     std::to_string(elements) + " bound); the scene stays as designed");
        return nullptr;
    }
    return linked(array, index);
}

bool GameManager_ZR::has_bus(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < Player_Bus.size();
}

bw::Object* GameManager_ZR::chosen_bus() {
    const int stored_index = stored(keys::mnum);
    // An index outside the array falls back to bus 0, so placing and showing the bus agree on the
    // same one.
    const std::size_t index = has_bus(stored_index) ? static_cast<std::size_t>(stored_index) : 0;
    return linked(&G::Player_Bus, index);
}

// Every frame.

void GameManager_ZR::charge_speed_fine() {
    // chek_speed is the pause between fines: set below, cleared by chek_condition() 5 s later. A
    // fine at 0 s hides its notice at 1.5 s and allows the next at 5 s. If overspeed is raised
    // during the pause and stays up, the fine falls as soon as the pause ends.
    if (stored(keys::level_num) != speed_limit_level || !overspeed || chek_speed) return;
    set_shown(&G::speed_limit_img, true);
    add_to_balance(-speed_fine);
    play_effect(whistle_clip);
    // Cleared so that the next fine needs overspeed to be raised again.
    overspeed = false;
    invoke("speed_img", speed_notice_seconds);
    invoke("chek_condition", speed_fine_interval);
    chek_speed = true;
}

void GameManager_ZR::burn_fuel() {
    if (!isfuel) return;
    bw::Image* gauge = linked(&G::fuel_img);
    if (gauge == nullptr) return;
    // The rate is negative, so adding it drains the gauge: a 0.1 s frame takes 0.00065.
    gauge->set_fill_amount(gauge->fill_amount() + static_cast<float>(engine().clock().delta_time) * fuel_per_second);
    if (gauge->fill_amount() < low_fuel) {
        gauge->set_colour(gauge_red);
        set_shown(&G::fuel_info, true);
    }
    // An empty tank is also a low one, so the branch above has just shown fuel_info. This one must
    // come second to hide it again on failure.
    if (gauge->fill_amount() < empty_tank) {
        OnLevelFail();
        set_shown(&G::fuel_info, false);
    }
    // Brings the colour back after refuelling; at exactly low_fuel the colour stays as it was.
    if (gauge->fill_amount() > low_fuel) gauge->set_colour(gauge_green);
}

void GameManager_ZR::show_balance() {
    if (bw::Label* label = linked(&G::balance)) label->set_text(std::to_string(stored(keys::current_balance)));
}

void GameManager_ZR::refuel_with_cash() {
    // Cash is taken per frame, so a paused game would drain the balance for next to no fuel.
    if (!isfeul_buy || engine().clock().time_scale <= bw::Clock::paused_time_scale) return;
    bw::Slider* progress = linked(&G::feul_slider);
    if (progress == nullptr) return;
    // The purchase is held, not cancelled: isfeul_buy stays set, so refuelling goes on once the
    // balance is above 1000 again. A balance of 1001 still pays for one frame and ends at 999.
    if (stored(keys::current_balance) <= refuel_min_balance) {
        set_shown(&G::low_cash_panel, true);
        return;
    }
    const auto dt = static_cast<float>(engine().clock().delta_time);
    // This slider measures the purchase, not the tank. Its value ends the purchase below, however
    // full the gauge is.
    progress->set_value(progress->value() + dt * refuel_per_second);
    if (bw::Image* gauge = linked(&G::fuel_img)) {
        gauge->set_fill_amount(gauge->fill_amount() + dt * refuel_per_second);
    }
    // Display only; the money itself is taken by add_to_balance() below.
    if (bw::Slider* cash = linked(&G::cash_slider)) {
        cash->set_value(cash->value() + dt * cash_slider_per_second);
    }
    add_to_balance(-refuel_cost_per_frame);
    if (progress->value() > refuel_full) {
        isfeul_buy = false;
        set_shown(&G::buy_feul_now, false);
    }
}

void GameManager_ZR::count_reward() {
    // The label shows coins before the step is added. Counting from 0 with num at 5200, it last
    // reads 5000; coins then becomes 5500 and the count stops. If num is doubled afterwards, coins
    // is below it again and the count resumes.
    if (!iscomp || coins > num) return;
    if (bw::Label* label = linked(&G::earned_reward)) label->set_text(std::to_string(coins));
    coins += reward_step;
    set_shown(&G::coin_sound, true);
    // This can hold on two frames: with num at 5030 it does at 5000 and again at 5500. The routine
    // sets fixed states, so a second run is harmless to the panel.
    if (coins >= num - win_cam_margin) start_routine("win_cam_wait");
}

// The end of the level.

void GameManager_ZR::OnLevelComplete() {
    if (outcome_ == Outcome::failed) {
        log_once("OnLevelComplete after the level failed; ignored");
        return;
    }
    engine().trace().emit("call", {{"method", "OnLevelComplete"}});
    // Completion may be called more than once. The clip depends on the outcome still being open,
    // the payment on iscoin, and the unlock and the report on is_lvl_value, so a repeat brings
    // none of them again.
    if (outcome_ == Outcome::open) play_effect(win_clip);
    outcome_ = Outcome::completed;
    set_own_sound(false);
    start_routine("Compelete");
    MenuManager_ZR::is_lvl_win = true;
    iscomp = true;
    if (iscoin) {
        add_to_balance(num);
        iscoin = false;
    }
    if (is_lvl_value) return;
    const int mode = stored(keys::current_mode);
    const int level = stored(keys::level_num);
    unlock_next_level(mode, level);
    report("Win_Mode" + std::to_string(mode) + "_", level);
    engine().log("Win mode " + std::to_string(mode) + "Level Number" + std::to_string(level));
    is_lvl_value = true;
}

void GameManager_ZR::unlock_next_level(int mode, int level) {
    const std::optional<std::string_view> key = keys::max_mode_key(mode);
    // Progress only moves forward: winning level 9 with 9 stored writes 10, while replaying level
    // 3 leaves the 9. A mode without a key unlocks nothing.
    if (key && stored(*key) <= level) engine().store().set_int(*key, saturating_add(level, 1));
}

void GameManager_ZR::OnLevelFail() {
    // An empty tank on a moving bus, or every further hit at no health, calls again each time; the
    // player has been told once, and analytics must count one failure.
    if (outcome_ != Outcome::open) return;
    outcome_ = Outcome::failed;
    engine().trace().emit("call", {{"method", "OnLevelFail"}});
    set_own_sound(false);
    play_effect(fail_clip);
    set_shown(&G::failpanel, true);
    // The failed outcome also makes settled_time_scale() answer paused, so closing a panel later
    // does not set the level running again.
    engine().set_time_scale(bw::Clock::paused_time_scale);
    report("Fail_Mode_" + std::to_string(stored(keys::current_mode)) + "Level_", stored(keys::level_num));
}

bw::Routine GameManager_ZR::race_count_wait() {
    // Images 1 to 3 appear 1.5, 3 and 4.5 s after the countdown starts, each replacing the one
    // before; the wait after the loop gives the last image its own 1.5 s.
    for (std::size_t image = 1; image < countdown_images; ++image) {
        co_await bw::wait_for(countdown_step_seconds);
        set_child_shown(&G::race_count, image - 1, false);
        set_child_shown(&G::race_count, image, true);
        play_effect(countdown_clip);
    }
    co_await bw::wait_for(countdown_step_seconds);
    set_shown(&G::race_count, false);
    // A level decided during the countdown does not start.
    if (outcome_ != Outcome::open) co_return;
    set_shown(&G::controlpanel, true);
    set_own_sound(true);
    play_effect(countdown_go_clip);
    isracing = true;
}

bw::Routine GameManager_ZR::Compelete() {
    // Only cross_w appears after this delay; crossFunction() is what opens the complete panel.
    co_await bw::wait_for(continue_delay);
    set_shown(&G::cross_w, true);
}

bw::Routine GameManager_ZR::win_cam_wait() {
    co_await bw::wait_for(win_cam_delay);
    // count_reward() switches the coin sound on every frame it counts, so it is switched off here,
    // after the delay.
    set_shown(&G::coin_sound, false);
    set_child_shown(&G::wincam, 0, true);
}

// Buttons.

void GameManager_ZR::OnPauseButton() {
    pause_shown_ = true;
    set_shown(&G::pausepanel, true);
    // Sound is stopped apart from the clock. The settings panel stops only the clock, so closing
    // it has no listener state to restore.
    engine().listener().paused = true;
    engine().set_time_scale(bw::Clock::paused_time_scale);
}

void GameManager_ZR::OnResumeButton() {
    pause_shown_ = false;
    set_shown(&G::pausepanel, false);
    engine().listener().paused = false;
    // Not simply 1.0: the clock stays stopped if the level has failed or the settings panel is
    // still open.
    engine().set_time_scale(settled_time_scale());
}

double GameManager_ZR::settled_time_scale() const {
    // Each closing button clears its own flag before asking. With settings opened over the pause
    // panel, closing settings leaves pause_shown_ set and the game paused; resuming then gives
    // 1.0.
    const bool held = outcome_ == Outcome::failed || pause_shown_ || settings_shown_;
    return held ? bw::Clock::paused_time_scale : 1.0;
}

void GameManager_ZR::OnRestartButton() {
    if (const bw::SceneEntry* scene = engine().active_scene()) engine().load_scene(scene->build_index);
    else engine().log("no loaded scene to restart");
    leave_scene();
}

// The count-up on the panel goes on from where it stopped to the new sum.
void GameManager_ZR::double_reward() { num = saturating_add(num, num); }

void GameManager_ZR::OnNextButton() {
    // A static member, so the value outlives this scene.
    MenuManager_ZR::next = 1;
    // The menu loads on a later frame; a second tap meanwhile must not pay the reward again.
    if (!reward_paid_) add_to_balance(num);
    reward_paid_ = true;
    engine().load_scene(main_menu_scene);
    leave_scene();
}

void GameManager_ZR::OnHomeButton() {
    engine().log("show main menu");
    engine().load_scene(main_menu_scene);
    leave_scene();
}

// The listener's pause and the time scale live in the engine, so leaving from a pause or fail
// panel would otherwise carry them into the next scene.
void GameManager_ZR::leave_scene() {
    engine().listener().paused = false;
    engine().set_time_scale(1.0);
}

void GameManager_ZR::OnSettingButton() {
    settings_shown_ = true;
    set_shown(&G::settingpanel, true);
    engine().set_time_scale(bw::Clock::paused_time_scale);
}

void GameManager_ZR::OnSettingCancel() {
    // Back to what settings covered: the pause panel keeps its paused game and its silent listener.
    settings_shown_ = false;
    set_shown(&G::settingpanel, false);
    engine().set_time_scale(settled_time_scale());
}

void GameManager_ZR::OkButton() {
    // A level decided while the instructions were still open gets neither controls nor sound; the
    // panel closes either way.
    if (outcome_ == Outcome::open) {
        set_shown(&G::controlpanel, true);
        set_own_sound(true);
    }
    set_shown(&G::instructionpanel, false);
}

void GameManager_ZR::OnBusDoorButton() { isbusdoor_open = true; }

void GameManager_ZR::OnPointerDown() { set_own_sound(true); }
void GameManager_ZR::OnPointerUp() { set_own_sound(false); }
// The handlers are numbered from 1 and horn_sound from 0, so handler 1 drives element 0.
void GameManager_ZR::OnHornPointerDown1() { set_horn(0, true); }
void GameManager_ZR::OnHornPointerUp1() { set_horn(0, false); }
void GameManager_ZR::OnHornPointerDown2() { set_horn(1, true); }
void GameManager_ZR::OnHornPointerUp2() { set_horn(1, false); }
void GameManager_ZR::OnHornPointerDown3() { set_horn(2, true); }
void GameManager_ZR::OnHornPointerUp3() { set_horn(2, false); }

void GameManager_ZR::set_own_sound(bool on) {
    // This is the source on the manager's own object, separate from effects_, so the win and fail
    // clips still play after it is disabled.
    if (bw::SoundSource* sound = object().get<bw::SoundSource>()) sound->set_enabled(on);
    else log_once("GameManager_ZR has no sound source on " + object().path() + "; skipped");
}

void GameManager_ZR::set_horn(std::size_t index, bool on) {
    if (bw::SoundSource* horn = linked(&G::horn_sound, index)) horn->set_enabled(on);
}

// Reverses what start() set: the complete panel and wincam come on, and rcc_canves goes off.
void GameManager_ZR::crossFunction() {
    set_shown(&G::completepanel, true);
    set_shown(&G::wincam, true);
    set_shown(&G::rcc_canves, false);
}

void GameManager_ZR::buy_feul() { set_shown(&G::buy_feul_now, true); }
void GameManager_ZR::buy_feul_cancel() { set_shown(&G::buy_feul_now, false); }
// Only raises the flag. refuel_with_cash() does the work frame by frame and lowers it when the
// purchase is full.
void GameManager_ZR::buy_now() { isfeul_buy = true; }

void GameManager_ZR::speed_img() { set_shown(&G::speed_limit_img, false); }
void GameManager_ZR::chek_condition() { chek_speed = false; }

// Helpers.

int GameManager_ZR::stored(std::string_view key) const { return engine().store().get_int(key); }

float GameManager_ZR::stored_volume() const {
    // The store takes any float from outside the game; the listener only means 0..1.
    const float volume = engine().store().get_float(keys::audio_vol);
    // NaN is caught first because clamp's comparisons are false for it and would let it through. A
    // stored 1.7 becomes 1.0, and -0.2 becomes 0.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// A negative amount is a charge, as fines and refuelling use it.
void GameManager_ZR::add_to_balance(int amount) {
    engine().store().set_int(keys::current_balance, saturating_add(stored(keys::current_balance), amount));
}

void GameManager_ZR::report(std::string_view name, int value) {
    engine().services().analytics(name, std::to_string(value));
}

}  // namespace busway
