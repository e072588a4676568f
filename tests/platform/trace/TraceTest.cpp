/*
 * Checks that `Trace` counts logged errors with no output open, and that a failed write is kept as
 * an error text.
 */
#include "platform/trace/Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace bw {
namespace {

// Only the first line counts: it is a "log" event whose text is a string starting with "error:".
// The others miss one of these conditions.
TEST(Trace, CountsTheErrorsLoggedWhetherWrittenOrNot) {
    Trace trace;
    trace.emit("log", {{"text", "error: no scene named \"Moon\""}});
    trace.emit("log", {{"text", "errors: none"}});
    trace.emit("log", {{"text", "an error: inside"}});
    trace.emit("label", {{"path", "Hud/Text"}, {"text", "error: on screen, not in the log"}});
    trace.emit("log", {{"text", 7}});
    EXPECT_EQ(trace.errors_logged(), 1u);
}

TEST(Trace, AFullDeviceIsReportedAndLaterLinesDropped) {
    Trace trace;
    // Linux's `/dev/full` refuses writes for lack of space.
    trace.open(std::make_unique<std::ofstream>("/dev/full"));
    trace.emit("seed", {{"value", 0}});
    EXPECT_FALSE(trace.flush());
    ASSERT_TRUE(trace.write_error());
    EXPECT_EQ(*trace.write_error(), "No space left on device");
    trace.emit("quit");
    EXPECT_FALSE(trace.flush());

    std::ostringstream kept;
    Trace working;
    working.open(kept);
    working.emit("quit");
    EXPECT_TRUE(working.flush());
    EXPECT_FALSE(working.write_error());
}

}  // namespace
}  // namespace bw
