/*
 * Drives the prefs command in process against a throwaway folder and checks the text it prints.
 * Values enter through `set` as typed text read by parse_store_value and come back through `get`
 * or `list`, so the tests cover the whole trip from typed text to stored value to printed text.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

namespace bw {
namespace {

namespace fs = std::filesystem;

class PrefsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("busway-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder's name is the same on every run, so keys left by a run that was killed would
        // otherwise show up in this one.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// What `busway prefs ACTION [KEY [VALUE]]` prints.
    std::string prefs(const std::string& action, const std::string& key = {}, const std::string& value = {}) const {
        // An empty string stands for "no value given", so this helper cannot pass an empty value
        // on to the command.
        PrefsOptions options{dir_, action, key, value.empty() ? std::nullopt : parse_store_value(value)};
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(run_prefs_command(options, out, errors), 0) << errors.str();
        return out.str();
    }

    fs::path dir_;
};

// What `get` and `list` print is what a player pastes back into `set`: it must come back the same
// float, not an integer and not a rounded one.
TEST_F(PrefsCommand, PrintedFloatsReadBackAsTheSameFloats) {
    // 16777216 is 2^24, past which a float no longer holds every integer; 3.4028235e38 is the
    // largest finite float, and 1.0e-45 rounds to the smallest one above zero.
    for (const char* typed : {"1.0", "16777216.0", "0.1", "-0.0", "0.33333334", "3.4028235e38", "1.0e-45", "-2.5"}) {
        prefs("set", "Speed", typed);
        std::string printed = prefs("get", "Speed");
        ASSERT_TRUE(printed.ends_with('\n')) << typed;
        printed.pop_back();
        EXPECT_NE(printed.find('.'), std::string::npos) << typed << " printed as " << printed;
        const auto back = parse_store_value(printed);
        ASSERT_TRUE(back && std::holds_alternative<float>(*back)) << typed << " printed as " << printed;
        // Bits are compared because -0.0 == 0.0 holds, so a plain comparison would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*back)),
                  std::bit_cast<std::uint32_t>(std::get<float>(*parse_store_value(typed))))
            << typed << " printed as " << printed;
    }
}

TEST_F(PrefsCommand, ListShowsIntegersAsIntegersAndFloatsWithAPoint) {
    prefs("set", "Level_Num", "16777216");
    prefs("set", "Audio_Vol", "1.0");
    // Level_Num is set first yet expected second: the listing does not follow the order of
    // setting.
    EXPECT_EQ(prefs("list"), "Audio_Vol 1.0\nLevel_Num 16777216\n");
}

}  // namespace
}  // namespace bw
