/*
 * Feeds run scripts to parse_run_script as plain strings and checks what comes back. One test
 * unpacks the variant held by each command of a good script in turn; the other puts one bad line
 * at a time behind a good one and compares the start of the exception's message.
 */
#include "app/RunScript.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(RunScript, ParsesEveryCommandAndSkipsCommentsAndBlanks) {
    // Twelve lines go in and ten commands come out: the comment and the blank line yield none.
    const auto commands = parse_run_script(
        "# warm up\n\nwait 1.5\nframes 3\npress GameManager_ZR.OkButton\npress MenuManager_ZR.OnModeButton(3)\n"
        "drive 1 -0.5\ndrive 0 0 1\nautopilot on\nscreenshot shot.png\nquit\ngametime 2.5\n",
        "s.txt");
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_DOUBLE_EQ(std::get<ScriptCommand::Wait>(commands[0].action).seconds, 1.5);
    EXPECT_EQ(std::get<ScriptCommand::Frames>(commands[1].action).count, 3);
    const auto& ok = std::get<ScriptCommand::Press>(commands[2].action);
    EXPECT_EQ(ok.class_name, "GameManager_ZR");
    EXPECT_EQ(ok.handler, "OkButton");
    // The argument is optional, so a press without parentheses stays distinct from one that passes
    // 0.
    EXPECT_FALSE(ok.argument);
    EXPECT_EQ(std::get<ScriptCommand::Press>(commands[3].action).argument, 3);
    EXPECT_FLOAT_EQ(std::get<ScriptCommand::Drive>(commands[4].action).steer, -0.5f);
    // The brake is the third number of `drive`, and the line before shows that it may be left out.
    EXPECT_FLOAT_EQ(std::get<ScriptCommand::Drive>(commands[5].action).brake, 1.0f);
    EXPECT_TRUE(std::get<ScriptCommand::Autopilot>(commands[6].action).on);
    EXPECT_EQ(std::get<ScriptCommand::Screenshot>(commands[7].action).file, "shot.png");
    EXPECT_TRUE(std::holds_alternative<ScriptCommand::Quit>(commands[8].action));
    EXPECT_DOUBLE_EQ(std::get<ScriptCommand::GameTime>(commands[9].action).seconds, 2.5);
}

TEST(RunScript, BadLinesAreNamedWithFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Negative times get the same message as words that are no number. An expected text holds only
    // the start of the message, so the parser may say more after it.
    const Case cases[] = {
        {"jump 3", "s.txt:2: unknown command \"jump\""},
        {"wait", "s.txt:2: \"wait\" needs seconds"},
        {"wait soon", "s.txt:2: \"soon\" is not seconds"},
        {"wait -1", "s.txt:2: \"-1\" is not seconds"},
        {"gametime", "s.txt:2: \"gametime\" needs seconds"},
        {"gametime -0.5", "s.txt:2: \"-0.5\" is not seconds"},
        {"frames 2.5", "s.txt:2: \"2.5\" is not a whole number"},
        {"press OkButton", "s.txt:2: \"OkButton\" is not Class.Handler"},
        {"press A.B(x)", "s.txt:2: \"x\" is not an integer argument"},
        {"press A.B(3", "s.txt:2: \"A.B(3\" has a broken (ARG)"},
        {"drive 2 0", "s.txt:2: \"2\" is not a throttle in -1..1"},
        {"drive 1", "s.txt:2: \"drive\" needs a steering value"},
        {"autopilot maybe", "s.txt:2: \"maybe\" is not on or off"},
        {"quit now", "s.txt:2: too many words after \"quit\""},
        {"pointer", "s.txt:2: \"pointer\" needs down X Y, move X Y or up"},
        {"pointer drag 1 2", "s.txt:2: \"drag\" is not down, move or up"},
        {"pointer down 10", "s.txt:2: \"pointer\" needs a y in layout pixels"},
        {"pointer move x 2", "s.txt:2: \"x\" is not an x in layout pixels in -4096..4096"},
        {"pointer up 3", "s.txt:2: too many words after \"pointer\""},
    };
    for (const Case& c : cases) {
        try {
            parse_run_script(std::string("frames 1\n") + c.line + "\n", "s.txt");
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << c.line << " gave: " << error.what();
        }
    }
}

}  // namespace
}  // namespace bw
