/*
 * Compares the briefing on screen with the scene data's text while it is typed out, and checks the
 * carrier briefings' wording against the level data.
 */
#include "GameplayScene.h"
#include "platform/ui/Label.h"

namespace busway::test {
namespace {

class Briefing : public GameplayScene {
protected:
    const std::string& shown() { return engine.find("Briefing")->get<bw::Label>()->text(); }
};

TEST_F(Briefing, EachLevelTypesItsOwnTextFromTheSceneData) {
    struct Case {
        const char* scene;
        int mode;
        int level;
    };
    for (const Case& c : {Case{"GamePlay_ZR", 1, 1}, Case{"GamePlay_ZR", 1, 13}, Case{"GreenLand_ZR", 2, 20}}) {
        // Levels count from 1 and briefings from 0: level 13 reads entry 12.
        const std::string text = scene_data(c.scene).briefings.at(static_cast<std::size_t>(c.level - 1));
        open(c.scene, c.mode, c.level);
        EXPECT_EQ(shown(), text.substr(0, 1)) << c.scene << " " << c.level << ": the first character at once";
        // At 0.05 s a character, 100 characters take 5 s.
        run_for(0.05 * static_cast<double>(text.size()));
        EXPECT_EQ(shown(), text) << c.scene << " " << c.level;
    }
    // Without this, one text shared by levels 1 and 13 would pass the loop.
    EXPECT_NE(scene_data("GamePlay_ZR").briefings[0], scene_data("GamePlay_ZR").briefings[12]);
}

TEST_F(Briefing, TheCarrierLevelWithAFinishSaysSo) {
    const SceneData data = scene_data("GamePlay_ZR");
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        const bool finish = data.levels[i].carrier->finish.has_value();
        // Checked both ways: a level without a finish must not mention one.
        EXPECT_EQ(data.briefings[i].find("finish") != std::string::npos, finish) << "level " << i + 1;
    }
}

}  // namespace
}  // namespace busway::test
