// Text objects: their metrics from the size and stroke width tables, their box from the
// string, and the drawing of the characters that meet a clip range.
#include <gtest/gtest.h>

#include "draw/model/text_shapes.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/text_objects.h"
#include "tests/draw/editor_fixture.h"

namespace {

class TextObjectTest : public EditorTest {
protected:
    // The library's own width and height of a character at size S of the Triplex face.
    static int libraryWidth(char c, int s) {
        gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
        gfx::setusercharsize(s, 8, s, 8);
        const char t[2] = {c, 0};
        return gfx::textwidth(t);
    }
    static int libraryHeight(char c, int s) {
        gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
        gfx::setusercharsize(s, 8, s, 8);
        const char t[2] = {c, 0};
        return gfx::textheight(t);
    }
};

TEST_F(TextObjectTest, MetricsFromTheTables) {
    open();
    EXPECT_EQ(textSizeValue(0), 8);
    EXPECT_EQ(textSizeValue(7), 26);
    EXPECT_EQ(textSizeValue(17), 76);
    EXPECT_EQ(strokeWidthValue(3), 38);
    // Size 26 with the Normal stroke: a brush of 7 x 7 on 640 x 480.
    EXPECT_EQ(charAdvance('A', 7, 1, 0), 7 * 5 / 6 + libraryWidth('A', 26));
    EXPECT_EQ(charHeight('A', 7, 1, 0), 7 + libraryHeight('A', 26));
    // Size 76 with Extra Thick: k = (76 * 38 * 2 + 76) / 152 = 38.
    EXPECT_EQ(charAdvance('W', 17, 3, 0), 38 * 5 / 6 + libraryWidth('W', 76));
    // The smallest: k = (8 * 13 * 2 + 76) / 152 = 1.
    EXPECT_EQ(charHeight('A', 0, 0, 0), 1 + libraryHeight('A', 8));
}

TEST_F(TextObjectTest, BoxFromTheStringAndClippedDrawing) {
    open();
    std::strcpy(textEntryBuffer, "HIH");
    DrawObject* t = make(kind_text, {{200, 200}, {210, 230}}, 3);
    ASSERT_NE(t, nullptr);
    textExtent(t);
    const int advance = charAdvance('H', 7, 1, 0), i = charAdvance('I', 7, 1, 0);
    EXPECT_EQ(t->right(), 200 + 2 * advance + i);
    EXPECT_EQ(t->bottom(), 200 + charHeight('A', 7, 1, 0));
    // Letters in the object's colour lie inside its box.
    int inked = 0;
    for (int y = t->top(); y <= t->bottom(); ++y)
        for (int x = t->left(); x <= t->right(); ++x) inked += pixel(x, y) == colourOfCell(3);
    EXPECT_GT(inked, 50);
    // Only the last character meets the range; the range grows to cover it.
    set_fill_color(0);
    gfx::bar(t->left(), t->top(), t->right(), t->bottom());
    int l = t->right() - 2, r = t->right() - 1;
    EXPECT_EQ(drawTextObject(t, &l, &r), 1);
    EXPECT_EQ(l, 200 + 1 + advance + i);
    EXPECT_EQ(r, 200 + 1 + 2 * advance + i - 1);
    int leftInk = 0;
    for (int y = t->top(); y <= t->bottom(); ++y)
        for (int x = t->left(); x < l; ++x) leftInk += pixel(x, y) != 0;
    EXPECT_EQ(leftInk, 0);
    // Without a range every character is drawn.
    EXPECT_EQ(drawTextObject(t, nullptr, nullptr), 3);
    // A range of one column meets the character that holds it, at either of its ends.
    const int firstX = 201, secondX = 201 + advance;
    struct Range {
        int l, r, drawn, wantL, wantR;
    };
    for (const Range& c : {Range{secondX - 1, secondX - 1, 1, firstX, secondX - 1}, Range{secondX, secondX, 1, secondX, secondX + i - 1},
                           Range{firstX, firstX, 1, firstX, secondX - 1}, Range{secondX - 1, secondX, 2, firstX, secondX + i - 1},
                           Range{100, 150, 0, 100, 150}}) {
        l = c.l, r = c.r;
        EXPECT_EQ(drawTextObject(t, &l, &r), c.drawn) << c.l;
        EXPECT_EQ(l, c.wantL) << c.l;
        EXPECT_EQ(r, c.wantR) << c.l;
    }
}

// Letters may run past the drawing area: after drawing any of them the margins are black
// again, and nothing is cleaned when none was drawn.
TEST_F(TextObjectTest, MarginsAreCleanedAfterLettersOnly) {
    open();
    drawSettings.textSize = 17;
    std::strcpy(textEntryBuffer, "AW");
    DrawObject* t = make(kind_text, {{500, 200}, {629, 230}}, 3);
    ASSERT_NE(t, nullptr);
    auto paintMargin = [] {
        set_fill_color(6);
        gfx::bar(632, 0, 639, 479);
    };
    paintMargin();
    int l = 620, r = 620;  // the second letter only
    EXPECT_EQ(drawTextObject(t, &l, &r), 1);
    for (int y = 0; y < 480; y += 7) ASSERT_EQ(pixel(635, y), 0) << y;
    paintMargin();
    l = 0, r = 10;
    EXPECT_EQ(drawTextObject(t, &l, &r), 0);
    EXPECT_EQ(pixel(635, 100), 6);
    drawSettings = DrawSettings{};
}

TEST_F(TextObjectTest, WithoutFontsNothingIsMeasured) {
    open();
    releaseFonts();
    EXPECT_INTERNAL_ERROR(charAdvance('A', 7, 1, 0), "text", 96);
    ASSERT_EQ(loadFonts(), 1);
}


// A repair draws again the letters whose ink meets its columns, also where the ink runs
// past the letter's advance (the thickest brush at the largest size), and widens the
// columns to all the ink of the letters drawn. Each letter's ink is found on the screen.
TEST_F(TextObjectTest, ARepairDrawsTheLettersWhoseInkMeetsIt) {
    open();
    drawSettings.textSize = 17;
    drawSettings.textWidth = 3;
    std::strcpy(textEntryBuffer, "Wy");
    DrawObject* t = make(kind_text, {{150, 150}, {160, 160}}, 3);
    ASSERT_NE(t, nullptr);
    textExtent(t);
    const int h = charHeight('A', 17, 3, 0), y = t->top() + h / 4;
    const int x0 = t->left() + 1, x1 = x0 + charAdvance('W', 17, 3, 0), end = x1 + charAdvance('y', 17, 3, 0);
    // The columns each letter covers, drawn alone: its advance and its ink.
    const Box& a = drawingArea();
    auto columns = [&](char c, int x, int last) {
        clearDrawingArea();
        gfx::moveto(x, y);
        drawChar(c, 1, 17, 3, 0);
        hideCursor();
        int from = x, to = last;
        for (int py = a.top; py <= a.bottom; ++py)
            for (int px = a.left; px <= a.right; ++px)
                if (pixel(px, py) == 1) from = std::min(from, px), to = std::max(to, px);
        showCursor();
        return std::pair{from, to};
    };
    const auto [wFrom, wTo] = columns('W', x0, x1 - 1);
    const auto [yFrom, yTo] = columns('y', x1, end - 1);
    ASSERT_GT(wTo, x1) << "the W's ink reaches into the y's advance";
    ASSERT_GT(yTo, end) << "the y's ink reaches past the box";
    struct Range {
        int l, r, drawn, wantL, wantR;
    };
    for (const Range& c : {Range{x1, x1, 2, wFrom, yTo}, Range{wTo, wTo, 2, wFrom, yTo}, Range{wTo + 1, yTo, 1, yFrom, yTo},
                           Range{yTo, yTo + 20, 1, yFrom, yTo + 20}, Range{yTo + 1, yTo + 20, 0, yTo + 1, yTo + 20},
                           Range{wFrom - 30, wFrom - 1, 0, wFrom - 30, wFrom - 1}, Range{wFrom, wFrom, 1, wFrom, wTo}}) {
        SCOPED_TRACE(testing::Message() << "columns " << c.l << ".." << c.r);
        clearDrawingArea();
        int l = c.l, r = c.r;
        EXPECT_EQ(redrawTextLetters(t, &l, &r), c.drawn);
        EXPECT_EQ(l, c.wantL);
        EXPECT_EQ(r, c.wantR);
        hideCursor();
        int inked = 0;
        for (int py = a.top; py <= a.bottom; ++py)
            for (int px = a.left; px <= a.right; ++px) inked += pixel(px, py) == t->colour();
        showCursor();
        EXPECT_EQ(inked > 0, c.drawn > 0);
    }
    drawSettings = DrawSettings{};
}

}  // namespace
