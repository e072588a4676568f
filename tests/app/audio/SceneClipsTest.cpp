/*
 * Checks the clip names the game uses against those ClipSynth can make. One test loads each
 * registered scene into an engine of its own, runs two frames and walks the object tree for sound
 * sources; the other takes the names that game and platform classes hold as constants.
 */
#include "app/audio/ClipSynth.h"

#include "bus/Player.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager_ZR.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace bw {
namespace {

// Walks the object and everything below it, adding names to the caller's set, where repeats fall
// together. A source with an empty clip has no name to check and is passed over.
void collect_clips(const Object& object, std::set<std::string>& clips) {
    for (const auto& component : object.components()) {
        if (const auto* source = dynamic_cast<const SoundSource*>(component.get()); source && !source->clip().empty()) {
            clips.insert(source->clip());
        }
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) collect_clips(object.child(i), clips);
}

// A missing clip would be heard only as silence and an error line in a window; here every scene is
// built as the game builds it, and every sound source in it, shown or not, must name a real clip.
TEST(SceneClips, EverySoundSourceOfEveryGameSceneNamesAClipTheSynthesiserMakes) {
    const std::filesystem::path assets = std::filesystem::path(BUSWAY_SOURCE_DIR) / "assets";
    // This catalogue only supplies the names to go through; each engine below needs the scenes
    // registered with it as well.
    SceneCatalog catalog;
    busway::register_game_scenes(catalog, assets);
    ASSERT_FALSE(catalog.entries().empty());
    std::set<std::string> every_clip;
    for (const SceneEntry& entry : catalog.entries()) {
        // A new engine for each scene keeps objects of one scene from being counted in the next.
        Engine engine;
        busway::register_game_scenes(engine.scenes(), assets);
        ASSERT_TRUE(engine.load_scene(entry.name));
        // Sources added during the first two frames are collected along with those the scene was
        // built with.
        engine.frame(1.0 / 60);
        engine.frame(1.0 / 60);
        ASSERT_NE(engine.active_scene(), nullptr) << entry.name;
        std::set<std::string> clips;
        for (const auto& root : engine.roots()) collect_clips(*root, clips);
        for (const std::string& clip : clips) EXPECT_TRUE(ClipSynth::has(clip)) << entry.name << ": \"" << clip << '"';
        // merge moves the names out of clips, so it has to come after the loop that checks them.
        every_clip.merge(clips);
    }
    // Guards against a walk that finds nothing, which would pass the checks above. One scene
    // naming the clip is enough.
    for (const char* heard : {"gameplay_music", "bus_door", "pickup", "engine_rev"}) {
        EXPECT_TRUE(every_clip.contains(heard)) << heard << " is named by no scene";
    }
}

TEST(SceneClips, EveryEventsClipIsMade) {
    using busway::GameManager_ZR;
    // The constants themselves are listed, so a clip renamed in its class is checked under its new
    // name.
    for (const char* clip : {GameManager_ZR::countdown_clip, GameManager_ZR::countdown_go_clip,
                             GameManager_ZR::whistle_clip, GameManager_ZR::win_clip, GameManager_ZR::fail_clip,
                             busway::Player::crash_clip, busway::Player::blast_clip,
                             VehicleController::gear_change_clip, Button::click_clip}) {
        EXPECT_TRUE(ClipSynth::has(clip)) << clip;
    }
}

}  // namespace
}  // namespace bw
