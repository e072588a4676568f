/*
 * Checks how text is fitted into a box: the largest pixel size that fits, the line breaks, the
 * partial text shown while typing, and UTF-8 decoding. The layout tests measure with a real DejaVu
 * font through one GlyphAtlas built afresh for each test, so results depend on that font's widths
 * and are mostly stated as bounds. The decoding test needs no font and runs even where the layout
 * tests are skipped.
 */
#include "app/render/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bw {
namespace {

const std::filesystem::path font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also keeps the test body from running, so no test dereferences an empty
        // font_.
        if (!std::filesystem::exists(font_file)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        font_ = std::make_unique<GlyphAtlas>(font_file);
    }
    std::unique_ptr<GlyphAtlas> font_;
};

TEST_F(TextLayoutTest, ALineTakesMostOfItsBoxHeight) {
    const TextLayout one = TextLayout::fit(*font_, "GAS", {200, 40}, 200);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GE(one.pixel_size, 20);
    EXPECT_LE(one.height(), 40.0f);
    // Twice the box, twice the letters: the text is set at the size it is shown.
    EXPECT_NEAR(TextLayout::fit(*font_, "GAS", {400, 80}, 200).pixel_size, one.pixel_size * 2, 1);
    // The box alone would allow about 80 pixels, so the 30 can only come from the size cap.
    EXPECT_EQ(TextLayout::fit(*font_, "GAS", {400, 80}, 30).pixel_size, 30);
}

TEST_F(TextLayoutTest, LongTextWrapsAndShrinksIntoItsBox) {
    const std::string briefing =
        "Drive to the bus stop, let the passengers board, and take them to their stop before the time runs out.";
    const glm::vec2 box{580, 180};
    const TextLayout layout = TextLayout::fit(*font_, briefing, box, 100);
    EXPECT_GT(layout.lines.size(), 1u);
    EXPECT_LE(layout.height(), box.y);
    for (const float width : layout.widths) EXPECT_LE(width, box.x);
    const TextLayout narrow = TextLayout::fit(*font_, "A word\nand another", {1000, 100}, 100);
    ASSERT_EQ(narrow.lines.size(), 2u);
    EXPECT_EQ(narrow.lines[1], U"and another");
}

TEST_F(TextLayoutTest, TheStartOfATypedTextKeepsTheWholesLinesAndSize) {
    const TextLayout whole = TextLayout::fit(*font_, "Drive to the stop\nand wait", {120, 100}, 100);
    ASSERT_EQ(whole.lines.size(), 3u);
    ASSERT_EQ(whole.lines[0], U"Drive to");
    struct Case {
        std::size_t count;
        std::vector<std::u32string> lines;
    };
    // Counts run over the source text, breaks included: "Drive to" is 8, the space lost at the
    // wrap makes 9, "the" ends at 12, "the stop" at 17, the newline is 18 and "and" ends at 21. A
    // count past the end gives the whole text.
    const Case cases[] = {
        {0, {U"", U"", U""}},
        {5, {U"Drive", U"", U""}},
        {9, {U"Drive to", U"", U""}},   // the space the wrap took
        {12, {U"Drive to", U"the", U""}},
        {21, {U"Drive to", U"the stop", U"and"}},  // and the newline
        {100, whole.lines},
    };
    for (const Case& c : cases) {
        const TextLayout shown = whole.first_characters(c.count);
        EXPECT_EQ(shown.lines, c.lines) << c.count;
        EXPECT_EQ(shown.widths, whole.widths) << "each line stands where it will";
        EXPECT_EQ(shown.pixel_size, whole.pixel_size);
    }
}

TEST_F(TextLayoutTest, AWordTooLongForItsBoxShrinksRatherThanOverflows) {
    const TextLayout layout = TextLayout::fit(*font_, "Refuelling", {60, 60}, 100);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_LE(layout.widths[0], 60.0f);
    // A floor keeps a caption that a small window squeezed readable, out of its box if it must.
    EXPECT_EQ(TextLayout::fit(*font_, "Refuelling", {40, 60}, 100, 12).pixel_size, 12);
    EXPECT_EQ(TextLayout::fit(*font_, "FUEL", {120, 15}, 100, 12).pixel_size, 12);
    EXPECT_EQ(TextLayout::fit(*font_, "FUEL", {120, 15}, 10, 12).pixel_size, 10) << "the cap wins over the floor";
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    EXPECT_EQ(decode_utf8("Bus €5 — ok"), U"Bus €5 — ok");
    // A three-byte sequence cut after two bytes yields one replacement character for each of those
    // bytes.
    EXPECT_EQ(decode_utf8("a\xE2\x82"), U"a\uFFFD\uFFFD");
    // C3 needs a continuation byte, and 28 is a plain "(", so only the first byte is replaced and
    // the bracket survives.
    EXPECT_EQ(decode_utf8("\xC3\x28"), U"\uFFFD(");
    EXPECT_EQ(decode_utf8(""), U"");
}

}  // namespace
}  // namespace bw
