#pragma once

#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <string>
#include <string_view>
#include <vector>

namespace busway {

/// The controller of a gameplay scene. It opens the level chosen in the menu, keeps the heads-up
/// display (fuel, cash, speed fine, reward count), answers the pause, settings, horn, door, refuel
/// and scene-change buttons, and ends the level when another script calls `OnLevelComplete` or
/// `OnLevelFail`. Every gameplay scene holds one, on an object that also carries a sound source: the
/// engine's, heard from the moment the driving controls first show until the level ends.
class GameManager_ZR : public bw::Script<GameManager_ZR> {
public:
    static constexpr const char* script_name = "GameManager_ZR";
    static void describe(bw::ScriptBuilder<GameManager_ZR>& s);

    /// The live controller; the first one created keeps the slot until its object is destroyed.
    static inline bw::Ref<GameManager_ZR> instance;

    // Bound in the scene. Panels and notices are shown by activating their objects.
    std::vector<bw::Ref<bw::SoundSource>> horn_sound;  ///< one per horn button, played while enabled
    bw::Ref<bw::SoundSource> reverse_sound;            ///< switched by the player bus's vehicle controller
    bw::Ref<bw::Image> fuel_img;                       ///< fill amount 0..1 is the fuel level
    bw::Ref<bw::Image> bus_health;                     ///< fill amount 0..1, 1 = intact
    bw::ObjectRef bus_health_img;                      ///< the health gauge, shown in levels 8 and 9
    bw::Ref<bw::Label> balance;
    bw::Ref<bw::Label> earned_reward;
    bw::ObjectRef pausepanel;
    bw::ObjectRef failpanel;
    bw::ObjectRef completepanel;
    bw::ObjectRef cross_w;  ///< continue button, shown 0.3 s after completion
    bw::ObjectRef door_btn;
    bw::ObjectRef fuel_info;
    bw::ObjectRef settingpanel;
    bw::ObjectRef wincam;       ///< its first child shows during the reward count
    bw::ObjectRef rcc_canves;   ///< the vehicle package's driving canvas
    bw::ObjectRef coin_sound;
    bw::ObjectRef speed_limit_img;
    bw::ObjectRef controlpanel;
    bw::ObjectRef instructionpanel;
    bw::ObjectRef buy_feul_now;
    bw::ObjectRef low_cash_panel;
    bw::ObjectRef race_count;   ///< children 0..3 are the countdown images
    bw::ObjectRef suspect_img;  ///< shown for a while by the bus's level-16 watch
    std::vector<bw::ObjectRef> Player_Bus;      ///< in garage order; the scene keeps them inactive
    std::vector<bw::ObjectRef> Levels;          ///< level roots, element L - 1 for level L
    std::vector<bw::ObjectRef> Player_Bus_Pos;  ///< start markers, element L - 1 for level L
    bw::Ref<bw::Slider> feul_slider;
    bw::Ref<bw::Slider> cash_slider;

    // Run-time state, shared with the other scripts of the scene.
    int coins = 0;                ///< reward figure shown so far
    int num = 0;                  ///< the level's cash reward, drawn on the first frame
    bool isbusdoor_open = false;  ///< request to open the door at a stop; consumed by the bus
    bool isfuel = false;          ///< the bus is moving, so fuel drains (set by the vehicle controller)
    bool iscomp = false;          ///< the level is completed; the reward counts up
    bool iscoin = false;          ///< pay the reward at completion (scene value)
    bool isfeul_buy = false;      ///< a cash refuel is in progress
    bool chek_speed = false;      ///< a speed fine was charged less than 5 s ago
    bool is_lvl_value = false;    ///< completion bookkeeping is done
    bool overspeed = false;       ///< above 60 km/h (set by the vehicle controller)
    bool isracing = false;        ///< the countdown is over; opponents may start

    /// The clips of the level's events: the countdown's beeps and its last one, the warden's whistle
    /// at a speed fine, the win jingle and the fail sound.
    static constexpr const char* countdown_clip = "beep";
    static constexpr const char* countdown_go_clip = "beep_go";
    static constexpr const char* whistle_clip = "whistle";
    static constexpr const char* win_clip = "win_jingle";
    static constexpr const char* fail_clip = "fail";
    /// The fine for speeding in the speed-limit level, $.
    static constexpr int speed_fine = 200;

    void awake() override;
    void start() override;
    void update() override;

    /// Plays `clip` once over the level's sounds at `volume` (0..1), from a source of the controller's
    /// own that plays for as long as the controller's object is active.
    void play_effect(std::string clip, float volume = 1.0f);

    /// Shows the stored level's root and puts the chosen bus on the level's start marker.
    void LevelSelection();

    /// The level is won; safe to call repeatedly, the bookkeeping runs once. A failed level stays
    /// failed: the call is then ignored.
    void OnLevelComplete();
    /// The level is lost. Only the first call of a level play acts; a completed level is not failed.
    void OnLevelFail();
    /// True once the level is completed or failed; it stays so until the scene changes.
    bool level_decided() const { return outcome_ != Outcome::open; }

    void OnPauseButton();
    void OnResumeButton();
    void OnRestartButton();
    void OnNextButton();
    void OnHomeButton();
    void OnSettingButton();
    void OnSettingCancel();
    void OkButton();
    void OnBusDoorButton();
    void OnPointerDown();
    void OnPointerUp();
    void OnHornPointerDown1();
    void OnHornPointerUp1();
    void OnHornPointerDown2();
    void OnHornPointerUp2();
    void OnHornPointerDown3();
    void OnHornPointerUp3();
    void crossFunction();
    void buy_feul();
    void buy_feul_cancel();
    void buy_now();
    /// A rewarded video doubled the level's reward: `num` grows (held at the integer limit), the
    /// panel counts on up to it, and the next button pays it as before.
    void double_reward();

    /// Delayed calls: the fine notice goes, then fines may be charged again.
    void speed_img();
    void chek_condition();

    bw::Routine race_count_wait();
    bw::Routine Compelete();
    bw::Routine win_cam_wait();

private:
    /// How the level ended. The first result holds until the scene changes.
    enum class Outcome { open, completed, failed };

    // First frame.
    void show_chosen_bus();
    void open_level(int mode);
    void report_mode_choice(int mode, int level);

    // Every frame.
    void charge_speed_fine();
    void burn_fuel();
    void show_balance();
    void refuel_with_cash();
    void count_reward();

    void unlock_next_level(int mode, int level);
    /// The time scale play goes on at once an overlay closes: still paused while another overlay
    /// is up or the level has failed.
    double settled_time_scale() const;
    void leave_scene();
    void set_horn(std::size_t index, bool on);
    void set_own_sound(bool on);
    bool has_bus(int index) const;
    /// The bus of the stored bus number, or bus 0 when this scene has no such bus.
    bw::Object* chosen_bus();
    /// The element of `array` for `level`, or nullptr with a log line when the array is too short.
    bw::Object* level_element(std::vector<bw::ObjectRef> GameManager_ZR::*array, int level);

    int stored(std::string_view key) const;
    float stored_volume() const;
    void add_to_balance(int amount);
    void report(std::string_view name, int value);

    bw::Ref<bw::SoundSource> effects_;
    bool reward_paid_ = false;
    Outcome outcome_ = Outcome::open;
    bool pause_shown_ = false;
    bool settings_shown_ = false;
};

}  // namespace busway
