#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace busway {

/// Remembers which locked level button the player asked to open by watching a rewarded video, from
/// one of the three modes' rows of buttons, and asks the ad layer for the video; its reward opens
/// that level and raises the mode's unlock count to it, so it stays open.
class LevelVideo : public bw::Script<LevelVideo> {
public:
    static constexpr const char* script_name = "LevelVideo";
    static void describe(bw::ScriptBuilder<LevelVideo>& s);

    /// The live instance; set when its object is created.
    static inline bw::Ref<LevelVideo> lvl_ins;

    std::vector<bw::ObjectRef> video_Levels;  ///< bound: carrier level buttons offered for a video
    std::vector<bw::ObjectRef> green_lvls;    ///< bound: green-land level buttons
    std::vector<bw::ObjectRef> racing_lvls;   ///< bound: racing level buttons
    bw::ObjectRef current_btn;                ///< the button last chosen; empty until one is

    void awake() override;

    void unlock_btn(int b);
    void unlock_green(int g);
    void unlock_race(int r);
    /// The video's reward: called by the ad layer.
    void video_reward();

private:
    /// Remembers element `index` of `row` (mode `mode`) and asks for a video; an index outside it
    /// changes nothing.
    void choose(const std::vector<bw::ObjectRef>& row, int mode, int index);

    int chosen_mode_ = 0;   ///< the mode of `current_btn`
    int chosen_index_ = 0;  ///< its index in that mode's row
};

}  // namespace busway
