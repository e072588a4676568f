/*
 * Runs the built program as a child process with its `map` command and judges it from outside:
 * exit code, error text and the picture written. Each test works in a fresh folder, which holds
 * the pictures as well as the file that catches the error stream.
 */
#include "app/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that the command did not end by a normal exit.
struct Outcome {
    int exit_code = -1;
    std::string err;
};

class MapCommand : public ::testing::Test {
protected:
    void SetUp() override { dir_ = bw::test::fresh_test_folder("busway-map-"); }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome run(const std::string& args) const {
        const fs::path err = dir_ / "err.txt";
        // args goes to the shell as it stands, so callers must put quotes around their own paths.
        // Standard output is thrown away, and the error stream goes to a file to be read back.
        const std::string command = std::string(BUSWAY_BINARY) + " map " + args + " >/dev/null 2>'" + err.string() + "'";
        // system returns only once the command has ended, so the error file is complete when it is
        // opened.
        const int status = std::system(command.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        // system gives a wait status and not the exit code itself, which has to be unpacked.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    fs::path dir_;
};

TEST_F(MapCommand, EachKindOfLevelIsDrawnIntoAPicture) {
    for (const char* scene : {"GamePlay_ZR", "GreenLand_ZR", "RacingMode_ZR", "FreeMode_ZR", "OpenWorld_ZR"}) {
        const fs::path out = dir_ / (std::string(scene) + ".png");
        // 20 is the highest level the command accepts, as the refusals in the next test show.
        const Outcome result = run("--scene " + std::string(scene) + " --level 20 --size 400 --out '" + out.string() + "'");
        ASSERT_EQ(result.exit_code, 0) << scene << ": " << result.err;
        std::ifstream png(out, std::ios::binary);
        // Filled with zeros beforehand, so a missing or short file fails the comparison below. The
        // eight bytes expected are those that open every PNG file.
        std::string signature(8, '\0');
        png.read(signature.data(), 8);
        EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << scene;
    }
}

TEST_F(MapCommand, WhatCannotBeDrawnIsRefused) {
    const std::string out = " --out '" + (dir_ / "map.png").string() + "'";
    struct Case {
        std::string args;
        int exit_code;
        std::string told;
    };
    // Exit code 2 goes with arguments that are refused, and 1 with a sound request whose picture
    // cannot be written: its folder does not exist, or the path is itself a folder.
    const Case cases[] = {
        {"--scene Nowhere_ZR --level 1" + out, 2, "--scene \"Nowhere_ZR\": not a scene of"},
        {"--scene ../GamePlay_ZR --level 1" + out, 2, "not a scene of"},
        {"--scene Proving_Ground --level 1" + out, 2, "not a scene of"},
        {"--scene GamePlay_ZR --level 0" + out, 2, "--level \"0\": must be a whole number from 1 to 20"},
        {"--scene GamePlay_ZR --level 21" + out, 2, "from 1 to 20"},
        {"--scene GamePlay_ZR --level 1 --size 10" + out, 2, "--size \"10\": must be a whole number from 256"},
        {"--scene GamePlay_ZR --level 1 --out '" + (dir_ / "no" / "such" / "map.png").string() + "'", 1,
         "cannot write the picture"},
        {"--scene GamePlay_ZR --level 1 --out '" + dir_.string() + "'", 1, "cannot write the picture"},
        {"--scene GamePlay_ZR" + out, 2, "--level is required"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args << ": " << result.err;
        EXPECT_NE(result.err.find(c.told), std::string::npos) << c.args << ": " << result.err;
    }
    // The refused cases share this path, so a single check after the loop shows that none of them
    // left a picture.
    EXPECT_FALSE(fs::exists(dir_ / "map.png"));
}

}  // namespace
