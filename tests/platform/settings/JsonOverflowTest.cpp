#include "platform/settings/JsonOverflow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bw {
namespace {

TEST(JsonOverflow, NamesTheEntryHoldingTheFirstNumberTooLargeForADouble) {
    const std::string digits_400 = "1" + std::string(400, '0');
    std::string innermost_66;
    for (int i = 0; i < 66; ++i) innermost_66 += "[0]";
    struct Case {
        std::string text;
        std::optional<std::string> path;  // nothing: no overflow is reported
        std::string number;
    };
    const Case cases[] = {
        {"1e999", "", "1e999"},
        {R"({"mass": -1e400})", "mass", "-1e400"},
        {R"({"a": 1, "b": {"c": true}, "d": 1E309})", "d", "1E309"},
        // Lists and objects already read move the index on by one each, whatever they held.
        {R"({"a": [[1, 2], {"b": [3]}, "x", null, 1e999]})", "a[4]", "1e999"},
        // A long number is cut as every echo of a file is.
        {R"({"levels": [{"start": [0, 0]}, {"start": [0, )" + digits_400 + "]}]}", "levels[1].start[1]",
         digits_400.substr(0, 60) + "... (401 bytes)"},
        {R"([[], {}, [[1e999]]])", "[2][0][0]", "1e999"},
        {R"({"a": [1e999, 1e998]})", "a[0]", "1e999"},
        // Keys are the file's own: what a terminal would act on is escaped, and a long one cut.
        {R"({"a\u001b[2J\u00e9": {"b": 1e999}})", "a\\x1b[2J\\xc3\\xa9.b", "1e999"},
        {R"({")" + std::string(100, 'k') + R"(": 1e999})", std::string(60, 'k') + "... (100 bytes)", "1e999"},
        // A path nested hundreds deep is told by its innermost steps.
        {std::string(300, '[') + "1e999" + std::string(300, ']'), "..." + innermost_66, "1e999"},
        // Large, tiny and broken are not overflow.
        {R"({"a": 1.7e308, "b": -1.7e308, "c": 1e-400, "d": 18446744073709551616})", std::nullopt, ""},
        {R"({"a": , 1e999})", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<JsonOverflow> overflow = find_json_overflow(c.text);
        ASSERT_EQ(overflow.has_value(), c.path.has_value()) << c.text;
        if (!overflow) continue;
        EXPECT_EQ(overflow->path, *c.path) << c.text;
        EXPECT_EQ(overflow->number, c.number) << c.text;
    }
}

}  // namespace
}  // namespace bw
