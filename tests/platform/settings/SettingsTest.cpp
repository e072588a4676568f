/*
 * Checks how Settings turns a JSON file into values: what a good file overrides, what falls back
 * to the defaults, and which messages land in the caller's problems list. Two kinds of failure are
 * kept apart. A bad key costs one message and keeps its own default while its neighbours still
 * apply; a file that is broken, too large or not a JSON object is refused whole. The fixture
 * writes a file, load reads it, and the tests compare the result with expected values or a
 * default-built Settings. Further tests cover the default path and the ads section.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace bw {
namespace {

namespace fs = std::filesystem;

// The keys that take free text. graphics_quality is left out since its values are a fixed set, and
// is checked on its own; a new text key added here joins the tests of the defaults and of the bad
// files.
const std::vector<std::string> text_keys{"store_url",         "more_games_url",    "privacy_url", "interstitial_id_1",
                                         "interstitial_id_2", "interstitial_id_3", "rewarded_id"};

// A settings file in a folder of its own, removed afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() {
        std::string test_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ranges::replace(test_name, '/', '-');  // parameterised names hold a slash
        folder = fs::temp_directory_path() / ("busway-settings-" + std::to_string(::getpid()) + "-" + test_name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "settings.json";
    }
    ~SettingsFileTest() override { fs::remove_all(folder); }

    // Binary mode keeps the byte counts exact, which the size limit tests need, and the temporary
    // stream is closed when the statement ends, so load finds the whole content.
    void write(const std::string& content) const { std::ofstream(file, std::ios::binary) << content; }
    std::string read() const {
        std::ostringstream content;
        // An empty file makes this insertion set the failbit, yet str() still returns the empty
        // text, so the EmptyFile case compares equal.
        content << std::ifstream(file, std::ios::binary).rdbuf();
        return content.str();
    }

    fs::path folder;
    fs::path file;
    // Filled by load with one message for each problem. A test that loads more than once clears it
    // before counting again, so that its counts are for one load.
    std::vector<std::string> problems;
};

TEST(SettingsTest, DefaultsCoverEveryKeyWithTheGamesOwnPlaceholders) {
    const Settings settings;
    for (const std::string& key : text_keys) EXPECT_FALSE(settings.text(key).empty()) << key;
    for (const char* key : {"store_url", "more_games_url", "privacy_url"}) {
        EXPECT_TRUE(settings.text(key).starts_with("https://busway.example/")) << settings.text(key);
    }
    EXPECT_EQ(settings.text("graphics_quality"), "medium");
    EXPECT_EQ(settings.graphics_quality(), GraphicsQuality::medium);
    // volume is no setting: asking for one is an error in the program, not in a file, so it throws
    // instead of being reported.
    EXPECT_THROW(settings.text("volume"), std::logic_error);
}

TEST_F(SettingsFileTest, MissingFileIsNoProblem) {
    const Settings settings = Settings::load(folder / "absent.json", problems);

    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(settings.text("store_url"), Settings().text("store_url"));
}

TEST_F(SettingsFileTest, GoodFileOverridesOnlyTheKeysItNames) {
    write(R"({"store_url": "https://shop.example/busway", "rewarded_id": "ca-9", "graphics_quality": "high"})");

    const Settings settings = Settings::load(file, problems);

    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(settings.text("store_url"), "https://shop.example/busway");
    EXPECT_EQ(settings.text("rewarded_id"), "ca-9");
    EXPECT_EQ(settings.graphics_quality(), GraphicsQuality::high);
    EXPECT_EQ(settings.text("privacy_url"), Settings().text("privacy_url"));
}

struct BadFile {
    const char* name;
    friend void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }
    std::string content;
    // Each part must occur somewhere in the single message; their order is not checked.
    std::vector<std::string> message_parts;
    /// A good key in the same file that still applies; none when the whole file is refused.
    std::optional<std::string> applied_store_url;
};

class SettingsBadFileTest : public SettingsFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsBadFileTest, NamesFileKeyAndExpectationAndKeepsDefaults) {
    write(GetParam().content);

    const Settings settings = Settings::load(file, problems);

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file.string()), std::string::npos) << problems[0];
    for (const std::string& part : GetParam().message_parts) {
        EXPECT_NE(problems[0].find(part), std::string::npos) << "no \"" << part << "\" in: " << problems[0];
    }
    EXPECT_EQ(settings.text("store_url"), GetParam().applied_store_url.value_or(Settings().text("store_url")));
    for (const std::string& key : text_keys) {
        if (key != "store_url") {
            EXPECT_EQ(settings.text(key), Settings().text(key)) << key;
        }
    }
    EXPECT_EQ(settings.graphics_quality(), GraphicsQuality::medium);
    // Loading only reads: even a broken file has to keep its bytes.
    EXPECT_EQ(read(), GetParam().content) << "the file was changed";
}

// Holds no braces, so that a case can put more keys before or after it in one object.
const std::string good_store = R"("store_url": "https://shop.example/b")";

// `count` more keys the game does not know, each with a comma before it.
std::string unknown_keys(std::size_t count) {
    std::string keys;
    for (std::size_t i = 0; i < count; ++i) keys += ", \"k" + std::to_string(i) + "\": \"v\"";
    return keys;
}

// A file of `size` bytes holding the good store address, padded with spaces.
std::string file_of_size(std::size_t size) {
    std::string content = "{" + good_store + "}";
    // Spaces right after the opening brace are valid JSON and change no value. The content is 39
    // bytes, so size must be at least that, or the unsigned subtraction wraps; for 262144 it
    // inserts 262105 spaces.
    content.insert(1, size - content.size(), ' ');
    return content;
}

// The limits enter the contents as constants but the messages as digits: the good key and 100
// unknown ones make 101, and one byte above 262144 makes 262145. Changing most_keys or
// largest_file means changing those texts too. Where the last entry is std::nullopt, even a good
// store address in the file must not apply.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsBadFileTest,
    ::testing::Values(
        BadFile{"UnknownKey",
                "{" + good_store + R"(, "colour": "red"})",
                {"unknown key \"colour\"", "known keys: store_url"},
                "https://shop.example/b"},
        BadFile{"NumberForText",
                "{" + good_store + R"(, "rewarded_id": 7})",
                {"\"rewarded_id\"", "expected text, found number"},
                "https://shop.example/b"},
        BadFile{"NullForText",
                "{" + good_store + R"(, "privacy_url": null})",
                {"\"privacy_url\"", "expected text, found null"},
                "https://shop.example/b"},
        BadFile{"QualityNotInTheSet",
                "{" + good_store + R"(, "graphics_quality": "ultra"})",
                {"\"graphics_quality\"", "\"low\", \"medium\" or \"high\"", "found text \"ultra\""},
                "https://shop.example/b"},
        BadFile{"QualityOfWrongType",
                "{" + good_store + R"(, "graphics_quality": 2})",
                {"\"graphics_quality\"", "expected text, found number"},
                "https://shop.example/b"},
        BadFile{"BrokenJson",
                R"({"store_url": "https://shop.example/b",)",
                {"not valid JSON", "every setting keeps its default"},
                std::nullopt},
        BadFile{"EmptyFile", "", {"not valid JSON"}, std::nullopt},
        // The library cannot hold such a number, so the whole file is lost, as for broken JSON.
        BadFile{"NumberTooLargeForADouble",
                "{" + good_store + R"(, "rewarded_id": 1e999})",
                {"\"rewarded_id\": the number 1e999 is too large to read", "every setting keeps its default"},
                std::nullopt},
        BadFile{"NegativeNumberTooLargeInsideAList",
                R"({"graphics_quality": [1, -1e400], )" + good_store + "}",
                {"\"graphics_quality[1]\": the number -1e400 is too large to read"},
                std::nullopt},
        BadFile{"NumberTooLargeAsTheWholeFile", "1E309", {": the number 1E309 is too large to read"}, std::nullopt},
        BadFile{"NotAnObject", R"(["store_url"])", {"expected a JSON object of settings, found array"}, std::nullopt},
        // What the file holds is echoed so that no terminal acts on it.
        BadFile{"KeyWithAControlSequence",
                "{" + good_store + R"(, "\u001b[2Jcolour": "red"})",
                {"unknown key \"\\x1b[2Jcolour\""},
                "https://shop.example/b"},
        BadFile{"TextWithAControlSequence",
                "{" + good_store + R"(, "graphics_quality": "\u001b]0;hi\u0007"})",
                {"found text \"\\x1b]0;hi\\x07\""},
                "https://shop.example/b"},
        BadFile{"BrokenJsonEchoedPrintably", "{}\x88", {"last read: '{}\\x88'"}, std::nullopt},
        // Sizes no settings file needs: refused whole, without a message for each key.
        BadFile{"MoreKeysThanTheLimit",
                "{" + good_store + unknown_keys(Settings::most_keys) + "}",
                {"expected at most 100 keys, found 101", "every setting keeps its default"},
                std::nullopt},
        BadFile{"LargerThanTheLimit",
                file_of_size(Settings::largest_file + 1),
                {"expected a file of at most 262144 bytes, found 262145 bytes", "every setting keeps its default"},
                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, FilesAtTheLimitsAreReadWhole) {
    // The good key and 99 unknown ones make exactly 100, which is still read key by key; 99
    // messages follow, where one key more would give a single refusal.
    write("{" + good_store + unknown_keys(Settings::most_keys - 1) + "}");
    EXPECT_EQ(Settings::load(file, problems).text("store_url"), "https://shop.example/b");
    EXPECT_EQ(problems.size(), Settings::most_keys - 1) << "one for each unknown key";

    problems.clear();
    write(file_of_size(Settings::largest_file));
    EXPECT_EQ(Settings::load(file, problems).text("store_url"), "https://shop.example/b");
    EXPECT_TRUE(problems.empty());
}

TEST_F(SettingsFileTest, AKeyGivenTwiceTakesItsLastValue) {
    write(R"({"store_url": "https://a.example/", "store_url": "https://b.example/"})");

    EXPECT_EQ(Settings::load(file, problems).text("store_url"), "https://b.example/");
    EXPECT_TRUE(problems.empty());
}

TEST_F(SettingsFileTest, FolderInPlaceOfTheFileIsReportedNotRead) {
    fs::create_directories(file);

    Settings::load(file, problems);

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file.string() + ": is not a regular file"), std::string::npos) << problems[0];
}

TEST_F(SettingsFileTest, EveryBadKeyIsReportedInTheOrderOfTheFile) {
    // The keys stand in reverse alphabetical order, so a parser that sorts them, as nlohmann::json
    // does by default, would yield the messages the other way round.
    write(R"({"speed": 3, "rewarded_id": 7, "graphics_quality": "ultra"})");

    Settings::load(file, problems);

    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("\"speed\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"rewarded_id\""), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("\"graphics_quality\""), std::string::npos) << problems[2];
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope. The old value is copied before setenv, which
    // may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was not set at all, which differs from being set to an
        // empty text, so it is unset again.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsTest, DefaultFileFollowsTheXdgRules) {
    const ScopedEnv home("HOME", "/home/driver");
    {
        const ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(Settings::default_file(), fs::path("/xdg/config/busway/settings.json"));
    }
    {
        // The XDG rules have relative paths ignored, so this falls back to .config under HOME as
        // if the variable were unset.
        const ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(Settings::default_file(), fs::path("/home/driver/.config/busway/settings.json"));
    }
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(Settings::default_file(), fs::path("/home/driver/.config/busway/settings.json"));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST_F(SettingsFileTest, TheAdsSectionSetsTheLocalNetworkAndRefusesWhatIsOutOfRange) {
    // 200 is above the limit of 120, so rewarded_seconds alone falls back while the other five
    // known values apply; with the unknown colour that makes two messages, in the order of the
    // file.
    write(R"({"ads": {"fill_rate": 0.25, "load_delay": 2, "failure_texts": ["Offline"], "reward": "completed",
                      "interstitial_seconds": 3, "rewarded_seconds": 200, "colour": "red"}})");
    const Settings settings = Settings::load(file, problems);
    const AdNetworkSettings& ads = settings.ad_network();
    EXPECT_DOUBLE_EQ(ads.fill_rate, 0.25);
    EXPECT_DOUBLE_EQ(ads.load_delay, 2.0);
    EXPECT_EQ(ads.failure_texts, std::vector<std::string>{"Offline"});
    EXPECT_EQ(ads.reward, AdRewardEvents::completed);
    EXPECT_DOUBLE_EQ(ads.interstitial_seconds, 3.0);
    // Compared with a default-built AdNetworkSettings rather than a number, so the test holds if
    // the default changes.
    EXPECT_DOUBLE_EQ(ads.rewarded_seconds, AdNetworkSettings{}.rewarded_seconds);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"ads\".\"rewarded_seconds\": expected seconds from 1 to 120, found the number 200"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("unknown key \"colour\""), std::string::npos) << problems[1];
}

TEST_F(SettingsFileTest, AnAdsSectionThatIsNoObjectKeepsTheDefaults) {
    // Only the first has something other than an object under ads; the others are objects with one
    // unusable entry, an empty list and a text for a number. Each costs exactly one message.
    for (const char* content : {R"({"ads": 5})", R"({"ads": {"failure_texts": []}})", R"({"ads": {"fill_rate": "x"}})"}) {
        problems.clear();
        write(content);
        const Settings settings = Settings::load(file, problems);
        // 0.8 is the default written out, so this has to change with it.
        EXPECT_DOUBLE_EQ(settings.ad_network().fill_rate, 0.8) << content;
        EXPECT_FALSE(settings.ad_network().failure_texts.empty()) << content;
        EXPECT_EQ(problems.size(), 1u) << content;
    }
}

}  // namespace
}  // namespace bw
