/*
 * Drives Services and checks what it reports through the trace. A listener copies each traced line
 * into a vector, and the tests compare that vector with the calls they made. Addresses are opened
 * in two ways: headless, where the trace line alone tells accepted from refused, and with a shell
 * script as the opener, which reports back through a named pipe. A recording sink shows which
 * analytics events are handed on besides being traced. The script looks into /proc, so its tests
 * need Linux.
 */
#include "platform/services/Services.h"

#include "platform/services/AnalyticsSink.h"
#include "platform/trace/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw {
namespace {

namespace fs = std::filesystem;

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        trace.set_listener([this](const Trace::Fields& line) { lines.push_back(line); });
    }

    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const Trace::Fields& line : lines) names.push_back(line["ev"].get<std::string>());
        return names;
    }

    Trace trace;
    // Built from trace, so declared after it, and before the constructor body adds the listener: a
    // line traced during construction would not be in lines.
    Services services{trace, true};
    std::vector<Trace::Fields> lines;
};

struct UrlCase {
    const char* name;
    // GoogleTest finds this through the argument's type and prints the case name; without it a
    // failure would show the struct as raw bytes.
    friend void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.name; }
    std::string url;
    bool opens;
};

class OpenUrlTest : public ServicesTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OnlyHttpAndHttpsAddressesWithAHostOpen) {
    services.open_url(GetParam().url);

    ASSERT_EQ(lines.size(), 1u);
    if (GetParam().opens) {
        EXPECT_EQ(lines[0]["ev"], "url");
        EXPECT_EQ(lines[0]["url"], GetParam().url);
    } else {
        EXPECT_EQ(lines[0]["ev"], "log");
        EXPECT_TRUE(lines[0]["text"].get<std::string>().starts_with("error: refused to open")) << lines[0].dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrlTest,
    ::testing::Values(
        UrlCase{"Http", "http://busway.example/store", true},
        UrlCase{"HttpsUpperCase", "HTTPS://Busway.Example/privacy?lang=en#top", true},
        UrlCase{"PortAndIpv6", "https://[::1]:8443/games", true},
        UrlCase{"ShellCharactersStayData", "https://busway.example/a;b$(reboot)&c='d'", true},
        UrlCase{"Ftp", "ftp://busway.example/file", false}, UrlCase{"Javascript", "javascript:alert(1)", false},
        UrlCase{"File", "file:///etc/passwd", false}, UrlCase{"Empty", "", false},
        UrlCase{"SchemeOnly", "https://", false}, UrlCase{"NoHostBeforePath", "http:///store", false},
        UrlCase{"OnlyUserInfo", "https://player@/store", false}, UrlCase{"OnlyPort", "https://:8080/", false},
        UrlCase{"NoSlashes", "https:busway.example", false}, UrlCase{"LeadingSpace", " https://busway.example/", false},
        UrlCase{"Space", "https://busway.example/bus way", false},
        UrlCase{"Newline", "https://busway.example/\nrm -rf", false},
        UrlCase{"Tab", "https://busway.example/\t", false}, UrlCase{"Delete", "https://busway.example/\x7f", false},
        UrlCase{"NotAscii", "https://busway.example/caf\xc3\xa9", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, VibrateTracesEachTimeAndQuitOnlyOnce) {
    services.vibrate();
    services.vibrate();
    EXPECT_FALSE(services.quit_requested());
    services.request_quit();
    services.request_quit();

    EXPECT_TRUE(services.quit_requested());
    EXPECT_EQ(events(), (std::vector<std::string>{"vibrate", "vibrate", "quit"}));
}

// Services takes ownership of its sink, so the events go into a vector the test owns and can still
// read. The sink keeps just a reference: the vector must outlive the last record call.
class RecordingSink : public AnalyticsSink {
public:
    explicit RecordingSink(std::vector<std::pair<std::string, std::string>>& into) : into_(into) {}
    void record(std::string_view name, std::string_view value) override { into_.emplace_back(name, value); }

private:
    std::vector<std::pair<std::string, std::string>>& into_;
};

TEST_F(ServicesTest, AnalyticsReachTheTraceAndTheSink) {
    std::vector<std::pair<std::string, std::string>> recorded;
    services.analytics("before_sink", "");
    services.set_analytics_sink(std::make_unique<RecordingSink>(recorded));
    services.analytics("Level_Button_Pressed", "3");

    // Two lines but one recorded pair: the event sent before the sink was set is traced and not
    // handed over later.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["ev"], "analytics");
    EXPECT_EQ(lines[1]["name"], "Level_Button_Pressed");
    EXPECT_EQ(lines[1]["value"], "3");
    EXPECT_EQ(recorded, (std::vector<std::pair<std::string, std::string>>{{"Level_Button_Pressed", "3"}}));
}

// In a window the address goes to the opener program. The stand-in writes its arguments into a
// pipe, so the test reads them as soon as it ran, with no polling.
class OpenerTest : public ServicesTest {
protected:
    OpenerTest() {
        folder = fs::temp_directory_path() / ("busway-opener-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        pipe = folder / "arguments";
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const fs::path script = folder / "opener";
        // Before it answers, it notes where its input and output go and which files it holds.
        const fs::path files = folder / "files";
        // $$ names the script's own process even inside $( ), where /proc/self would belong to
        // readlink and show the substitution's pipe as output. printf repeats its format, so the
        // argument count and then each argument get a line. The pipe is written last: once the
        // test has read it, the files note is complete.
        std::ofstream(script) << "#!/bin/sh\necho \"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1)\" > '"
                              << files.string() << "'\nls -l /proc/$$/fd >> '" << files.string()
                              << "'\nprintf '%s\\n' \"$#\" \"$@\" > '" << pipe.string() << "'\n";
        // The script needs the execute bit to be started. The stream above was a temporary and is
        // closed by now; Linux can refuse to run a file still open for writing.
        fs::permissions(script, fs::perms::owner_all);
        services.set_headless(false);
        services.set_opener(script.string());
    }
    ~OpenerTest() override { fs::remove_all(folder); }

    std::string arguments_received() const {
        std::ostringstream received;
        received << std::ifstream(pipe).rdbuf();
        return received.str();
    }

    fs::path folder;
    fs::path pipe;
};

TEST_F(OpenerTest, AddressReachesTheOpenerAsOneUntouchedArgument) {
    const std::string url = "https://busway.example/a b";  // refused: never reaches the opener
    services.open_url(url);
    const std::string tricky = "https://busway.example/store?q=$(id)&x='y'";
    services.open_url(tricky);

    // Checked first: had the opener not started, reading the pipe would wait for ever.
    ASSERT_EQ(events(), (std::vector<std::string>{"log", "url"}));
    // The leading 1 is the script's argument count: a shell in between would have run $(id) and
    // split at &.
    EXPECT_EQ(arguments_received(), "1\n" + tricky + "\n");
}

TEST_F(OpenerTest, TheOpenerGetsNoneOfTheGamesFilesNorItsInputAndOutput) {
    // Opened the way a library may open one, without close-on-exec.
    const int game_file = ::open((folder / "game-file").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(game_file, 0);
    services.open_url("https://busway.example/");
    // Called for the wait alone. The game's file stays open until after it, so the opener had it
    // to inherit.
    arguments_received();
    ::close(game_file);

    std::ostringstream files;
    files << std::ifstream(folder / "files").rdbuf();
    EXPECT_TRUE(files.str().starts_with("/dev/null /dev/null\n")) << files.str();
    // ls -l prints the target of each descriptor, so an inherited one would show up as a path
    // ending in game-file.
    EXPECT_EQ(files.str().find("game-file"), std::string::npos) << files.str();
}

TEST_F(ServicesTest, MissingOpenerIsLoggedNotFatal) {
    services.set_headless(false);
    services.set_opener("/nonexistent/busway-opener");

    services.open_url("https://busway.example/store");

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ev"], "url");
    EXPECT_NE(lines[1]["text"].get<std::string>().find("cannot start /nonexistent/busway-opener"), std::string::npos);
}

}  // namespace
}  // namespace bw
