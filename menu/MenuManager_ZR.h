#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace busway {

/// The controller of the main menu. It walks the player from the play panel through the choice of
/// mode, level and bus to the loading panel and loads the mode's scene; it runs the settings and
/// exit panels, the balance, the web buttons and the per-frame opening of the stored mode's level
/// buttons. Its two statics outlive every scene, so a gameplay scene can tell the menu it loads how
/// the level ended. It lives on an object that also carries the sound source of its clicks.
class MenuManager_ZR : public bw::Script<MenuManager_ZR> {
public:
    static constexpr const char* script_name = "MenuManager_ZR";
    static void describe(bw::ScriptBuilder<MenuManager_ZR>& s);

    /// The live menu controller; set when its object is created.
    static inline bw::Ref<MenuManager_ZR> menu_Instance;
    /// 1 opens the menu on its level panel (set by the gameplay scene's next button); never reset.
    static inline int next = 0;
    /// A level was just completed; the menu's start moves the stored level on and clears it.
    static inline bool is_lvl_win = false;

    // Bound in the scene. One panel shows at a time; the loading panel covers them all.
    bw::ObjectRef playpanel;
    bw::ObjectRef modepanel;
    bw::ObjectRef settingpanel;
    bw::ObjectRef LevelPanel;
    bw::ObjectRef BusPanel;
    bw::ObjectRef exitpanel;
    bw::ObjectRef loadingpanel;
    bw::ObjectRef next_Btn;  ///< the level panel's next button, shown once a level is chosen
    bw::Ref<bw::Label> balance;
    std::vector<bw::ObjectRef> levels;        ///< carrier level buttons; child 2 of each is its lock
    std::vector<bw::ObjectRef> green_levels;  ///< green-land level buttons
    std::vector<bw::ObjectRef> race_levels;   ///< racing level buttons
    bw::ObjectRef carrier;  ///< the groups holding those buttons, one shown per mode
    bw::ObjectRef green;
    bw::ObjectRef racing;
    bw::ObjectRef glow_carrier;  ///< markers put over the current level's button of each group
    bw::ObjectRef glow_green;
    bw::ObjectRef glow_racing;
    bw::Ref<bw::Slider> sound;         ///< the menu's sound volume, 0 silent .. 1 full
    bw::Ref<bw::Image> loading_img;    ///< the loading bar; fill 0..1

    // Run-time state.
    bool isloading = false;  ///< a level mode's scene is being loaded
    bool isfree = false;     ///< a free mode's scene is being loaded
    /// The clip of a click, played once on this object's sound source.
    std::string buttonsound = bw::Button::click_clip;

    void awake() override;
    void start() override;
    void update() override;

    void OnPlayButton();
    void OnModeButton(int mod);
    void FreeModeBtn(int mode);
    void OnModeBackButton();
    void OnLevelButton(int lvl);
    void OnLevelBackButton();
    void OnNextButton();
    void OnBusBackButton();
    void OnBusSelectButton();
    void OnBusButton(int bus);
    void OnSettingButton();
    void OnSettingOkButton();
    void OnExitButton();
    void ExitYesButton();
    void ExitNoButton();
    void OnRateButton();
    void OnMoreGameButton();
    void Privacy_Button();

private:
    void click();
    void report(std::string_view name, std::string_view value);
    int stored(std::string_view key) const;
    /// Puts each group's marker over its button for `level` (1-based); a group without one keeps its marker.
    void place_markers(int level);
    void place_marker(bw::ObjectRef MenuManager_ZR::*marker, std::vector<bw::ObjectRef> MenuManager_ZR::*buttons,
                      int level);
    void show_mode_group(int mode);
    void open_unlocked(int mode);
    void follow_volume();
    void fill_loading_bar();
    /// Starts loading the stored mode's scene; with none, the player is taken back to the modes.
    void load_chosen_mode();

    /// The volume last heard and stored, so that an unmoved slider writes nothing.
    std::optional<float> kept_volume_;
};

}  // namespace busway
