/*
 * Builds small source trees in a temporary folder and checks which includes the scanner reports
 * against the game's real layer list. A test writes files, calls scan_layers or the fixture's
 * breaks(), and compares the file, line, include and reason of what comes back. The included
 * headers are written too, often empty, because a name that matches no file in the tree is not
 * reported. The last two tests need no files: they query the layer graph directly for reach, order
 * and cycles.
 */
#include "app/TestFolder.h"
#include "layers/GameLayers.h"
#include "layers/IncludeLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bw::layers {
namespace {

namespace fs = std::filesystem;

// A made-up source tree checked against the game's layers.
struct LayerTree : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so this initialiser gives each one its own
    // folder and no test sees files left by another.
    const fs::path root = test::fresh_test_folder("busway-layers-");

    // Deletes the whole tree, including any subfolders that write() made.
    void TearDown() override { fs::remove_all(root); }

    // Paths are relative to the root and use '/'. The parent folders come first, since an ofstream
    // does not create directories and would fail to open without raising an error.
    void write(const std::string& file, const std::string& text) const {
        fs::create_directories((root / file).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any scan reads it.
        std::ofstream(root / file) << text;
    }
    // Every break, described; empty when the tree keeps to its layers.
    std::vector<std::string> breaks() const {
        std::vector<std::string> found;
        // The scan's order is kept, and tests that index the result depend on it.
        for (const LayerBreak& layer_break : scan_layers(root, game_layers()).breaks) {
            found.push_back(describe(layer_break));
        }
        return found;
    }
};

TEST_F(LayerTree, AnEngineIncludeOfAScriptNamesTheFileTheLineAndTheInclude) {
    write("play/GameManager_ZR.h", "");
    write("platform/core/Engine.cpp", "#include \"platform/core/Engine.h\"\n\n#include \"play/GameManager_ZR.h\"\n");
    write("platform/core/Engine.h", "");

    const std::vector<LayerBreak> found = scan_layers(root, game_layers()).breaks;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "platform/core/Engine.cpp");
    EXPECT_EQ(found[0].line, 3);
    // The include keeps its delimiters, so a quoted include can be told from an angle one in the
    // message.
    EXPECT_EQ(found[0].include, "\"play/GameManager_ZR.h\"");
    EXPECT_EQ(describe(found[0]),
              "platform/core/Engine.cpp:3: #include \"play/GameManager_ZR.h\": platform/ may not include play/ "
              "(it may include platform/, platform/store/, platform/settings/)");
}

TEST_F(LayerTree, TheEngineKnowsNoSceneBuilderNorTheApp) {
    write("scenes/GameScenes.h", "");
    write("app/HeadlessRunner.h", "");
    // Two bad includes in one file give two breaks: the scan does not stop at a file's first.
    write("platform/scene/SceneCatalog.cpp", "#include \"scenes/GameScenes.h\"\n#include \"app/HeadlessRunner.h\"\n");

    EXPECT_EQ(breaks().size(), 2u);
}

TEST_F(LayerTree, RelativeIncludesAreResolvedBesideTheIncludingFile) {
    write("scenes/GameScenes.h", "");
    write("platform/ui/Button.h", "");
    write("platform/core/Sibling.h", "");
    // From platform/core, "Sibling.h" and "../ui/Button.h" land inside platform/ and pass.
    // "../../scenes/GameScenes.h" climbs to the root and down into scenes/, so it is judged by
    // where it lands, while the message quotes it as written.
    write("platform/core/Object.cpp",
          "#include \"Sibling.h\"\n#include \"../ui/Button.h\"\n#include \"../../scenes/GameScenes.h\"\n");

    EXPECT_EQ(breaks(), std::vector<std::string>{
                            "platform/core/Object.cpp:3: #include \"../../scenes/GameScenes.h\": platform/ may not "
                            "include scenes/ (it may include platform/, platform/store/, platform/settings/)"});
}

TEST_F(LayerTree, AngleIncludesOfProjectFilesAreCheckedToo) {
    write("app/CommandLine.h", "");
    // The first two names match no file in the tree and pass; the third resolves from the root.
    // Angle brackets alone therefore do not exempt an include.
    write("scenes/GameScenes.cpp", "#include <vector>\n#include <glm/glm.hpp>\n#include <app/CommandLine.h>\n");

    const std::vector<std::string> found = breaks();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(
        found[0].starts_with("scenes/GameScenes.cpp:3: #include <app/CommandLine.h>: scenes/ may not include app/"))
        << found[0];
}

TEST_F(LayerTree, SpacedDirectivesCountAndCommentedOnesDoNot) {
    write("app/CommandLine.h", "");
    write("menu/MenuManager_ZR.cpp", "// #include \"app/CommandLine.h\"\n  #  include   \"app/CommandLine.h\"\n");

    const std::vector<std::string> found = breaks();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].starts_with("menu/MenuManager_ZR.cpp:2: ")) << found[0];
}

TEST_F(LayerTree, HeadersTheProjectDoesNotHoldAreLeftToTheCompiler) {
    // scenes/Gone.h would be a forbidden target for platform/, but no such file was written, so
    // there is nothing to resolve it to and no break.
    write("platform/core/Engine.cpp", "#include \"nlohmann/json.hpp\"\n#include \"scenes/Gone.h\"\n#include <SDL.h>\n");

    EXPECT_EQ(breaks(), std::vector<std::string>{});
}

TEST_F(LayerTree, ScriptArrowsCarryThroughAndGoOneWay) {
    write("ads/Ads.h", "");
    write("menu/MenuManager_ZR.h", "");
    write("play/GameManager_ZR.h", "");
    write("bus/Player.h", "");
    write("traffic/Car.h", "");
    // bus -> play -> menu -> ads: all allowed.
    write("bus/Player.cpp",
          "#include \"play/GameManager_ZR.h\"\n#include \"menu/MenuManager_ZR.h\"\n#include \"ads/Ads.h\"\n");
    // Back up the chain, and sideways between bus and traffic: none allowed.
    write("menu/MenuManager_ZR.cpp", "#include \"play/GameManager_ZR.h\"\n");
    write("play/GameManager_ZR.cpp", "#include \"bus/Player.h\"\n");
    write("ads/Ads.cpp", "#include \"menu/MenuManager_ZR.h\"\n");
    write("traffic/Car.cpp", "#include \"bus/Player.h\"\n");
    write("bus/Seat.cpp", "#include \"traffic/Car.h\"\n");
    // The words every script folder shares are below them all, the menu included.
    write("menu/Garage.cpp", "#include \"play/vocabulary/ProgressKeys.h\"\n");

    // The breaks come back ordered by file path, not in the order the files were written: ads,
    // bus, menu, play, traffic. bus/Player.cpp is absent because its three includes follow the
    // arrows.
    const std::vector<std::string> found = breaks();
    ASSERT_EQ(found.size(), 5u);
    // The compared prefix stops after platform/, so the rest of the list can change without
    // touching this check.
    EXPECT_TRUE(found[0].starts_with("ads/Ads.cpp:1: #include \"menu/MenuManager_ZR.h\": ads/ may not include menu/ "
                                     "(it may include ads/, play/vocabulary/, platform/,"))
        << found[0];
    EXPECT_TRUE(found[1].starts_with("bus/Seat.cpp:1: ")) << found[1];
    EXPECT_TRUE(found[2].starts_with("menu/MenuManager_ZR.cpp:1: ")) << found[2];
    EXPECT_TRUE(found[3].starts_with("play/GameManager_ZR.cpp:1: ")) << found[3];
    EXPECT_TRUE(found[4].starts_with("traffic/Car.cpp:1: ")) << found[4];
}

TEST_F(LayerTree, ScriptsKnowNoSceneBuilderNorTheApp) {
    write("scenes/prefabs/BusBuilder.h", "");
    write("app/AssetDir.h", "");
    // Both headers exist in the tree, so each include resolves and yields one break for its
    // script.
    write("bus/Player.cpp", "#include \"scenes/prefabs/BusBuilder.h\"\n");
    write("play/WinPoint.cpp", "#include \"app/AssetDir.h\"\n");

    EXPECT_EQ(breaks().size(), 2u);
}

TEST_F(LayerTree, TheStoreAndTheSettingsIncludeNothingElseOfTheEngine) {
    write("platform/core/Object.h", "");
    write("platform/store/Store.h", "");
    // The first include stays within platform/store/ and passes. The second goes to the
    // surrounding platform/ and breaks: being nested in a folder gives no right to include from
    // it, since the longest matching folder decides the layer.
    write("platform/store/Store.cpp", "#include \"platform/store/Store.h\"\n#include \"platform/core/Object.h\"\n");
    write("platform/settings/Settings.cpp", "#include \"platform/store/Store.h\"\n");
    // The opposite direction is allowed, so this file must add nothing to the two expected breaks.
    write("platform/core/Engine.cpp", "#include \"platform/store/Store.h\"\n");

    const std::vector<std::string> found = breaks();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].starts_with("platform/settings/Settings.cpp:1: #include \"platform/store/Store.h\": "
                                     "platform/settings/ may not include platform/store/"))
        << found[0];
    EXPECT_TRUE(found[1].starts_with("platform/store/Store.cpp:2: #include \"platform/core/Object.h\": "
                                     "platform/store/ may not include platform/"))
        << found[1];
}

TEST_F(LayerTree, TheProvingGroundAndTheGamesScenesStayApart) {
    write("proving/ProvingGround.h", "");
    write("scenes/GameScenes.h", "");
    write("play/vocabulary/Vocabulary.h", "");
    write("scenes/GameScenes.cpp", "#include \"proving/ProvingGround.h\"\n");
    // Both lines are breaks: proving/ may reach neither the scenes nor the shared words under
    // play/.
    write("proving/ProvingGround.cpp", "#include \"scenes/GameScenes.h\"\n#include \"play/vocabulary/Vocabulary.h\"\n");
    // app/ may include both sides, so main.cpp adds no break and the expected count stays at
    // three.
    write("app/main.cpp", "#include \"proving/ProvingGround.h\"\n#include \"scenes/GameScenes.h\"\n");

    const std::vector<std::string> found = breaks();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_TRUE(found[0].starts_with("proving/ProvingGround.cpp:1: ")) << found[0];
    EXPECT_TRUE(found[1].starts_with("proving/ProvingGround.cpp:2: ")) << found[1];
    EXPECT_TRUE(found[2].starts_with("scenes/GameScenes.cpp:1: ")) << found[2];
}

TEST_F(LayerTree, AnIncludeOfAFolderWithNoLayerIsNamed) {
    write("shared/Thing.h", "");
    // The target exists but no layer holds it. That is reported as a break with its own reason, so
    // a new folder cannot slip past the rules unnoticed.
    write("platform/core/Engine.cpp", "#include \"shared/Thing.h\"\n");

    EXPECT_EQ(breaks(), std::vector<std::string>{"platform/core/Engine.cpp:1: #include \"shared/Thing.h\": "
                                                 "shared/Thing.h is in no layer; give its folder one first"});
}

TEST_F(LayerTree, AFolderIsHeldByWholeNamesOnly) {
    // "play" holds play/ only: a folder "player" beside it is no part of it.
    write("player/Seat.h", "");
    // A bare prefix comparison would put player/Seat.h into the layer "play", the includer's own,
    // and report nothing.
    write("play/WinPoint.cpp", "#include \"player/Seat.h\"\n");

    const std::vector<std::string> found = breaks();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("player/Seat.h is in no layer"), std::string::npos) << found[0];
}

TEST(LayerRules, ArrowsCarryThroughInOrder) {
    // Comparing vectors fixes the order as well as the set. The two folders under platform come
    // last, after menu and ads, rather than straight behind platform: nearer folders are listed
    // before what they lead to.
    EXPECT_EQ(may_include(game_layers(), "bus"),
              (std::vector<std::string>{"bus", "play", "platform", "menu", "ads", "play/vocabulary",
                                        "platform/store", "platform/settings"}));
}

TEST(LayerRules, ACycleIsNamedArrowByArrow) {
    // The loop is menu -> play -> bus -> menu. base comes first in the list but has no arrows, so
    // the named chain starts at menu, the first listed layer on the loop.
    const std::vector<Layer> layers{{"base", {}}, {"menu", {"play", "base"}}, {"play", {"bus"}}, {"bus", {"menu"}}};
    EXPECT_EQ(find_cycle(layers), "menu -> play -> bus -> menu");
    // The walk must end despite the loop: from play it reaches bus, then menu, whose arrow back to
    // play adds nothing new, then base. Each folder appears once.
    EXPECT_EQ(may_include(layers, "play"), (std::vector<std::string>{"play", "bus", "menu", "base"}));
    // play reaches base both directly and through menu. Two routes to one folder are not a cycle,
    // so a search that flagged any folder met twice would fail here.
    EXPECT_EQ(find_cycle({{"base", {}}, {"menu", {"base"}}, {"play", {"menu", "base"}}}), std::nullopt);
}

}  // namespace
}  // namespace bw::layers
