#include "platform/settings/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace bw {
namespace {

TEST(JsonText, WhatAFileHoldsIsShownPrintableAndCut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain words, \"quoted\" too", "plain words, \"quoted\" too"},
        {"", ""},
        // A terminal would clear the screen, or read U+009B (in UTF-8, C2 9B) as the start of a command.
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"\xc2\x9b" "1m", "\\xc2\\x9b1m"},
        {std::string("nul\0tab\tdel\x7f", 12), "nul\\x00tab\\x09del\\x7f"},
        {std::string(60, 'x'), std::string(60, 'x')},
        {std::string(61, 'x'), std::string(60, 'x') + "... (61 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable_text(c.text), c.shown);
}

// The library's own message for `text`.
std::string parse_error_of(const std::string& text) {
    try {
        [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return error.what();
    }
    return "parsed";
}

TEST(JsonText, TheLibrarysParseMessageLosesItsCodeAndEchoesTheFilePrintably) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{}\x88", "parse error at line 1, column 3: syntax error while parsing value - invalid literal; last read: "
                   "'{}\\x88'; expected end of input"},
        {"[1, \"ab\xff\"]", "parse error at line 1, column 8: syntax error while parsing value - invalid string: "
                            "ill-formed UTF-8 byte; last read: '\"ab\\xff'"},
        // The token the library echoes can be a whole unfinished text; a quote inside it is no end.
        {"{\"" + std::string(100, 'k') + "'", "parse error at line 1, column 104: syntax error while parsing object "
                                              "key - invalid string: missing closing quote; last read: '\"" +
                                                  std::string(59, 'k') + "... (102 bytes)'; expected string literal"},
        // Nor do the words the library ends its message with, when the file holds them.
        {"\"" + std::string(70, 'w') + "'; expected " + std::string(70, 'w') + "\xff",
         "parse error at line 1, column 154: syntax error while parsing value - invalid string: ill-formed UTF-8 "
         "byte; last read: '\"" + std::string(59, 'w') + "... (154 bytes)'"},
        {"", "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
             "expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_parse_message(parse_error_of(c.text)), c.message);
}

}  // namespace
}  // namespace bw
