#include "menu/LevelVideo.h"

namespace busway {

void LevelVideo::describe(bw::ScriptBuilder<LevelVideo>& s) {
    s.field("video_Levels", &LevelVideo::video_Levels)
        .field("green_lvls", &LevelVideo::green_lvls)
        .field("racing_lvls", &LevelVideo::racing_lvls)
        .method("unlock_btn", &LevelVideo::unlock_btn)
        .method("unlock_green", &LevelVideo::unlock_green)
        .method("unlock_race", &LevelVideo::unlock_race)
        .instance(&lvl_ins);
}

void LevelVideo::awake() { lvl_ins = bw::Ref<LevelVideo>(this); }

void LevelVideo::unlock_btn(int b) { choose(video_Levels, b); }
void LevelVideo::unlock_green(int g) { choose(green_lvls, g); }
void LevelVideo::unlock_race(int r) { choose(racing_lvls, r); }

void LevelVideo::choose(const std::vector<bw::ObjectRef>& row, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= row.size()) return;
    current_btn = row[static_cast<std::size_t>(index)];
}

}  // namespace busway
