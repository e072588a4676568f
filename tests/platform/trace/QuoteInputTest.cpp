#include "platform/trace/QuoteInput.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

TEST(QuoteInput, ControlBytesAndForeignBytesAreEscaped) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Level_Num", R"("Level_Num")"},
        {"", R"("")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"a\nb\tc", R"("a\nb\tc")"},
        {"\x1b[2J\x07", R"("\u001b[2J\u0007")"},
        {"del\x7f", R"("del\u007f")"},
        {"caf\xc3\xa9", R"("caf\u00e9")"},
        {"\xc2\x9b" "31m", R"("\u009b31m")"},  // a control sequence introducer written as UTF-8
        {"bad\xff", R"("bad\ufffd")"},
    };
    for (const Case& c : cases) EXPECT_EQ(quote_input(c.text), c.shown) << c.shown;
}

TEST(QuoteInput, LongTextIsCutAndItsLengthGiven) {
    EXPECT_EQ(quote_input(std::string(60, 'x')), "\"" + std::string(60, 'x') + "\"");
    EXPECT_EQ(quote_input(std::string(1 << 20, 'x')), "\"" + std::string(60, 'x') + "\"... (1048576 bytes)");
    // A cut through a two-byte character leaves the whole character out, not half of it.
    const std::string accents = std::string(59, 'x') + "\xc3\xa9" + "tail";
    EXPECT_EQ(quote_input(accents), "\"" + std::string(59, 'x') + "\"... (65 bytes)");
}

}  // namespace
}  // namespace bw
