/*
 * Opens a locked level in return for a rewarded video. The three unlock handlers pass their row
 * and mode number to choose, which keeps the choice and requests the video. When the ad layer
 * calls video_reward, that kept choice tells it which button to open and which mode's stored count
 * to raise.
 */
#include "menu/LevelVideo.h"

#include "ads/MainAdsManagerController.h"
#include "menu/LevelButton.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "play/vocabulary/ProgressKeys.h"
#include "play/vocabulary/Vocabulary.h"

#include <array>

namespace busway {

void LevelVideo::describe(bw::ScriptBuilder<LevelVideo>& s) {
    s.field("video_Levels", &LevelVideo::video_Levels)
        .field("green_lvls", &LevelVideo::green_lvls)
        .field("racing_lvls", &LevelVideo::racing_lvls)
        .method("unlock_btn", &LevelVideo::unlock_btn)
        .method("unlock_green", &LevelVideo::unlock_green)
        .method("unlock_race", &LevelVideo::unlock_race)
        .method("video_reward", &LevelVideo::video_reward)
        .instance(&lvl_ins);
}

void LevelVideo::awake() { lvl_ins = bw::Ref<LevelVideo>(this); }

void LevelVideo::unlock_btn(int b) { choose(video_Levels, 1, b); }
void LevelVideo::unlock_green(int g) { choose(green_lvls, 2, g); }
void LevelVideo::unlock_race(int r) { choose(racing_lvls, 3, r); }

void LevelVideo::choose(const std::vector<bw::ObjectRef>& row, int mode, int index) {
    // The negative test comes first, because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= row.size()) return;
    // The choice is kept before the request because video_reward takes no arguments and relies on
    // these three members.
    current_btn = row[static_cast<std::size_t>(index)];
    chosen_mode_ = mode;
    chosen_index_ = index;
    MainAdsManagerController* ads = MainAdsManagerController::instance.get();
    // No video ready: one is loading now, and the lock keeps its offer for another try.
    if (ads == nullptr || !ads->RequestRewardedVideo(*this, "video_reward")) log_once("no rewarded video is ready yet");
}

void LevelVideo::video_reward() {
    bw::Object* button = current_btn.get();
    if (button == nullptr) return;
    open_level_button(*button);
    constexpr std::array<std::string_view, 3> unlock_keys{keys::max_mode_1, keys::max_mode_2, keys::max_mode_3};
    // choose sets a mode of 1 to 3 together with the button, so this index is 0 to 2.
    const std::string_view key = unlock_keys[static_cast<std::size_t>(chosen_mode_ - 1)];
    bw::Store& store = engine().store();
    // The menu opens every button below the count each frame: the count reaches this one.
    const int opens = saturating_add(chosen_index_, 1);
    // The count is only ever raised. Index 4 needs a count of 5, which also covers the buttons
    // before it; a stored 8 stays 8.
    if (store.get_int(key) < opens) store.set_int(key, opens);
}

}  // namespace busway
