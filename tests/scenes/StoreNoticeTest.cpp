/*
 * Checks that a progress file that cannot be read is told to the player once, in the first scene
 * loaded, and that a healthy store brings no notice in the scenes tried. A test opens the store
 * first, which also registers the scenes, and then loads scenes by name; the notice is read
 * through its script in the scene loaded last.
 */
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTesting.h"
#include "platform/ui/Button.h"
#include "play/StoreNotice.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace busway {
namespace {

class StoreNoticeScene : public ::testing::Test {
protected:
    void open_store(bool damaged) {
        const std::filesystem::path file = folder / "progress.sqlite";
        // Five thousand x characters are no SQLite database, so the store finds a file it cannot
        // read; in the healthy case nothing is written here.
        if (damaged) bw::test::write_bytes(file, std::string(5000, 'x'));
        engine.set_store(bw::Store::open(file));
        register_game_scenes(engine.scenes(), std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets");
    }
    void load(const char* scene) {
        engine.load_scene(scene);
        engine.frame(1.0 / 60);
        engine.frame(1.0 / 60);
    }
    // Looked up on every call, so that it answers for the scene loaded last and not for one
    // already left.
    StoreNotice& notice() { return *engine.find("NoticeCanvas")->get<StoreNotice>(); }
    bool shown() { return notice().panel->active_self(); }

    bw::test::TempFolder folder;
    bw::Engine engine;
};

TEST_F(StoreNoticeScene, ADamagedStoreIsToldInTheFirstSceneUntilOkAndNotAgain) {
    open_store(true);
    load("GamePlay_ZR");
    ASSERT_TRUE(shown());
    const std::string words = notice().text->text();
    EXPECT_NE(words.find("could not be read"), std::string::npos) << words;
    EXPECT_NE(words.find(folder.path().string()), std::string::npos) << "where the old file went: " << words;
    EXPECT_EQ(bw::Button::on_top(engine, bw::ButtonRole::confirm), bw::Button::find_bound(engine, "StoreNotice", "OnOkButton", std::nullopt))
        << "Enter answers the notice before the instructions under it";

    bw::Button::find_bound(engine, "StoreNotice", "OnOkButton", std::nullopt)->press();
    EXPECT_FALSE(shown());
    load("MainMenu_ZR");
    EXPECT_FALSE(shown()) << "a notice read is not told again";
}

TEST_F(StoreNoticeScene, AHealthyStoreShowsNoNoticeInAnyScene) {
    open_store(false);
    for (const char* scene : {"MainMenu_ZR", "GamePlay_ZR", "RacingMode_ZR"}) {
        load(scene);
        EXPECT_FALSE(shown()) << scene;
    }
}

}  // namespace
}  // namespace busway
