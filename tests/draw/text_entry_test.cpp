// Typing with the Text tool: lines become text objects where the cursor stood, Backspace
// and its repair, the keys that end a line or the entry, the refused characters, the
// 99-character limit and the screen's right edge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/editor_commands.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/blink.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/text_objects.h"
#include "tests/draw/editor_fixture.h"
#include "tests/ui/message_log.h"

namespace {

// Escape after the keys: an entry that wrongly goes on ends instead of waiting for input
// that never comes.
const std::string safetyNet = "key Esc\nkey Esc\n";

std::vector<DrawObject*> objects() {
    std::vector<DrawObject*> out;
    for (DrawObject* o = firstObject(); o; o = nextObject(o)) out.push_back(o);
    return out;
}

class TextEntryTest : public TextEditorTest {
protected:
    // The entry started by `first` at the cursor (x, y), over these script lines.
    int type(int x, int y, int first, const std::string& lines) {
        setCursor(x, y);
        script(lines + safetyNet);
        return textEntry(first);
    }
    // The whole drawing drawn afresh on a black drawing area.
    std::vector<uint8_t> redrawnFromScratch() {
        const std::vector<uint8_t> keep = screenPixels();
        clearDrawingArea();
        const Box& a = drawingArea();
        redrawRegion(a.left, a.top, a.right, a.bottom, 1);
        std::vector<uint8_t> fresh = screenPixels();
        std::copy(keep.begin(), keep.end(), vga::pixels());
        return fresh;
    }
    int h() const { return charHeight('A', drawSettings.textSize, drawSettings.textWidth, drawSettings.font); }
    int advance(const char* text) const {
        int sum = 0;
        for (const char* p = text; *p; ++p) sum += charAdvance(*p, drawSettings.textSize, drawSettings.textWidth, drawSettings.font);
        return sum;
    }
};

TEST_F(TextEntryTest, ALetterErasedLeavesNoObjectAndTheScreenAsItWas) {
    open();
    ellipse(150, 150, 320, 260, 3);
    const std::vector<uint8_t> before = screenPixels();
    EXPECT_EQ(type(200, 200, KEY_ENTER, "type \"A\"\nkey Backspace\nkey Enter\n"), 0);
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(textObjectCount(), 0);
    EXPECT_TRUE(screenPixels() == before);
    EXPECT_FALSE(caretActive());
    EXPECT_FALSE(blinkOn());
}

// On an empty part of the drawing the erased letter leaves black, a space is a letter
// like any other, and the pointer's hiding nests.
TEST_F(TextEntryTest, ErasedOnBlackAndSpaces) {
    open();
    const std::vector<uint8_t> before = screenPixels();
    const int hidden = mouse_hide_count();
    EXPECT_EQ(type(400, 300, 'W', "key Backspace\nkey Esc\n"), 0);
    EXPECT_EQ(objectCount(), 0);
    EXPECT_TRUE(screenPixels() == before);
    EXPECT_EQ(mouse_hide_count(), hidden);
    EXPECT_EQ(type(150, 300, 'A', "type \" B \"\nkey Esc\n"), 0);
    ASSERT_EQ(objectCount(), 1);
    EXPECT_STREQ(lastObject()->text(), "A B ");
    EXPECT_EQ(lastObject()->right(), 150 + advance("A B "));
}

// Points collected for a shape are dropped when the typing starts.
TEST_F(TextEntryTest, TheMarkersAreCleared) {
    open();
    const std::vector<uint8_t> noMark = screenPixels();
    addMarker(100, 400, 1, 0);
    EXPECT_EQ(type(300, 200, 'M', "key Enter\nkey Enter\n"), 0);
    ASSERT_EQ(objectCount(), 1);
    EXPECT_EQ(lastObject()->left(), 300);
    EXPECT_EQ(lastObject()->top(), 200 - h() / 4);
    EXPECT_EQ(markerCount(), 0);
    for (int y = 395; y <= 405; ++y)
        for (int x = 95; x <= 105; ++x) EXPECT_EQ(pixel(x, y), noMark[static_cast<std::size_t>(y * 640 + x)]);
}

// While typing, the caret stands where the next letter goes and the Text tool's cell
// blinks, from the first line on and again on every new line.
TEST_F(TextEntryTest, TheCaretAndTheBlink) {
    open();
    const std::string first = dir.file("first.png"), second = dir.file("second.png");
    // The pointer moved away so that it does not hide the caret in the pictures (Enter
    // puts it at the start of the next line).
    EXPECT_EQ(type(200, 200, KEY_ENTER,
                   "mouse 600 450\nsnap " + first + "\ntype \"A\"\nkey Enter\nmouse 600 450\nsnap " + second + "\nkey Enter\n"),
              0);
    const int hh = h(), caretH = charHeight('A', 7, 0, 1);
    const int top = 200 - hh / 4, bottom = 200 + 3 * hh / 4, caretY = (top + bottom) / 2;
    int cellX = 0, cellY = 0;
    cellCentre(toolBox(), editor.currentTool, &cellX, &cellY);
    for (const auto& [file, lineY] : {std::pair{first, caretY}, std::pair{second, caretY + hh + 1}}) {
        SCOPED_TRACE(file);
        const auto png = read_png(file);
        ASSERT_TRUE(png);
        const std::vector<int> c = coloursOf(*png);
        for (int y = lineY - caretH / 2; y < lineY + caretH - caretH / 2; ++y) {
            EXPECT_EQ(c[static_cast<std::size_t>(y * 640 + 200)], 15) << y;
            EXPECT_EQ(c[static_cast<std::size_t>(y * 640 + 201)], 0) << y;
        }
        EXPECT_EQ(c[static_cast<std::size_t>((lineY - caretH / 2 - 1) * 640 + 200)], 0);
        EXPECT_EQ(c[static_cast<std::size_t>(cellY * 640 + cellX)], 0);  // the cell's interior blank
    }
    // Afterwards the cell shows its icon again.
    EXPECT_NE(pixel(cellX, cellY), 0);
}

// After each letter the caret stands where the next one goes, and Backspace takes it
// back to where the erased letter began. It blinks: of two pictures half a blink apart,
// one shows it.
TEST_F(TextEntryTest, TheCaretFollowsTheLettersAndBackspace) {
    open();
    auto pictures = [&](const std::string& name) {
        return "mouse 600 450\nsnap " + dir.file(name + "1.png") + "\nwait 13\nsnap " + dir.file(name + "2.png") + "\n";
    };
    EXPECT_EQ(type(200, 200, KEY_ENTER,
                   "type \"AB\"\n" + pictures("typed") + "key Backspace\n" + pictures("erased") + "key Enter\nkey Enter\n"),
              0);
    const int hh = h(), caretH = charHeight('A', 7, 0, 1);
    const int caretY = (200 - hh / 4 + 200 + 3 * hh / 4) / 2;
    // The letters start one pixel right of the first letter's box.
    for (const auto& [name, x] : {std::pair{"typed", 201 + advance("AB")}, std::pair{"erased", 201 + advance("A")}}) {
        int shown = 0;
        for (const char* n : {"1.png", "2.png"}) {
            const auto png = read_png(dir.file(std::string(name) + n));
            ASSERT_TRUE(png) << name << n;
            const std::vector<int> c = coloursOf(*png);
            bool caret = true;
            for (int y = caretY - caretH / 2; y < caretY + caretH - caretH / 2; ++y)
                caret = caret && c[static_cast<std::size_t>(y * 640 + x)] == 15 && c[static_cast<std::size_t>(y * 640 + x + 1)] == 0;
            shown += caret;
        }
        EXPECT_EQ(shown, 1) << name;
    }
}

// Without a mouse the crosshair is off the screen while typing and back afterwards at the
// start of the next line.
TEST_F(TextEntryTest, TheCrosshairWithoutAMouse) {
    open(machineFor(vga640x480, settings::MouseKind::none));
    ASSERT_FALSE(cursorUsesMouse());
    EXPECT_EQ(cursorHideCount(), 0);
    const std::string during = dir.file("during.png");
    EXPECT_EQ(type(300, 200, 'T', "snap " + during + "\nkey Enter\nkey Esc\n"), 0);
    EXPECT_EQ(cursorHideCount(), 0);
    const int y = 200 + h() + 1;
    EXPECT_EQ(pixel(300, y), 15);
    EXPECT_EQ(pixel(300 - 8, y), 15);
    const auto png = read_png(during);
    ASSERT_TRUE(png);
    // The crosshair's arm left of the cursor was not on the screen while typing.
    EXPECT_EQ(coloursOf(*png)[static_cast<std::size_t>(200 * 640 + 300 - 8)], 0);
}

TEST_F(TextEntryTest, EnterMakesTheLineAndStartsTheNextBelow) {
    open();
    selectCell(colourBox(), 4);
    EXPECT_EQ(type(150, 100, 'A', "type \"B\"\nkey Enter\ntype \"CD\"\nkey Enter\nkey Enter\n"), 0);
    const std::vector<DrawObject*> o = objects();
    ASSERT_EQ(o.size(), 2u);
    const int hh = h();
    EXPECT_STREQ(o[0]->text(), "AB");
    EXPECT_EQ(o[0]->box().left, 150);
    EXPECT_EQ(o[0]->box().top, 100 - hh / 4);
    EXPECT_EQ(o[0]->box().right, 150 + advance("AB"));
    EXPECT_EQ(o[0]->box().bottom, 100 + 3 * hh / 4);
    EXPECT_STREQ(o[1]->text(), "CD");
    EXPECT_EQ(o[1]->box().left, 150);
    EXPECT_EQ(o[1]->box().top, 100 + hh + 1 - hh / 4);
    EXPECT_EQ(o[1]->box().right, 150 + advance("CD"));
    for (DrawObject* t : o) {
        EXPECT_EQ(t->kind(), kind_text);
        EXPECT_EQ(t->colour(), colourOfCell(4));
        EXPECT_EQ(t->textSize(), 7);
        EXPECT_EQ(t->textWidth(), 1);
        EXPECT_EQ(t->font(), 0);
        EXPECT_EQ(t->effect(), 0);
        EXPECT_EQ(t->levels(), 1);
    }
    int x = 0, y = 0;
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 100 + 2 * (hh + 1));
    // The letters typed are those the objects draw.
    EXPECT_TRUE(screenPixels() == redrawnFromScratch());
    EXPECT_EQ(editor.modified, 1);
}

// What Backspace erased over another object is repaired, under the line made and under
// the letters that were typed and taken back.
TEST_F(TextEntryTest, ErasedLettersAreRepairedOverWhatLayUnder) {
    open();
    rectangle(140, 150, 400, 300, 5);
    ellipse(300, 120, 420, 180, 9);
    EXPECT_EQ(type(200, 160, KEY_ENTER, "type \"ABC\"\nkey Backspace\nkey Backspace\nkey Enter\ntype \"XY\"\nkey Backspace\nkey Backspace\nkey Enter\n"),
              0);
    const std::vector<DrawObject*> o = objects();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_STREQ(o[2]->text(), "A");
    EXPECT_TRUE(screenPixels() == redrawnFromScratch());
}

TEST_F(TextEntryTest, TheKeysThatEndTheEntry) {
    struct Case {
        const char* name;
        std::string keys;
        int result;
        const char* made;  // the one line made, or null
    };
    const std::vector<Case> cases = {
        {"Escape ends it and makes the line", "type \"Esc\"\nkey Esc\n", 0, "Esc"},
        {"a click is handed back", "type \"At\"\nclick 400 400\n", EV_CLICK, "At"},
        {"an F-key is handed back", "type \"F\"\nkey F1\n", KEY_F1, "F"},
        {"a cursor key is handed back", "type \"Up\"\nkey Up\n", KEY_UP, "Up"},
        {"Enter on the empty line", "key Enter\n", 0, nullptr},
        {"Escape on the empty line", "key Esc\n", 0, nullptr},
        // A right click and Tab do nothing.
        {"other codes are ignored", "rclick\nkey Tab\ntype \"k\"\nkey Enter\nkey Enter\n", 0, "k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        EXPECT_EQ(type(200, 200, KEY_ENTER, c.keys), c.result);
        if (c.made) {
            ASSERT_EQ(objectCount(), 1);
            EXPECT_STREQ(lastObject()->text(), c.made);
        } else {
            EXPECT_EQ(objectCount(), 0);
        }
        EXPECT_FALSE(caretActive());
        closeScreen();
    }
}

TEST_F(TextEntryTest, RefusedCharacters) {
    open();
    // "(", "$" and the other characters that reach far out of their box; a first code
    // that is no character 32..127 only starts the entry; 128..255 never enter.
    EXPECT_EQ(type(150, 200, 0xE9, "type \"($~|\\\\/{}[])x\"\ntype \"é\"\ntype \"ü\"\ntype \"y\"\nkey Enter\nkey Enter\n"), 0);
    ASSERT_EQ(objectCount(), 1);
    EXPECT_STREQ(lastObject()->text(), "xy");
    EXPECT_EQ(type(150, 300, '(', "key Enter\n"), 0);
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(type(150, 300, 0x82, "key Enter\n"), 0);
    EXPECT_EQ(objectCount(), 1);
}

// The line holds at most 99 characters: the 100th and every later one are refused, and
// the buffer the object is made from always ends within its 100 bytes.
TEST_F(TextEntryTest, TheHundredthCharacterIsRefused) {
    open();
    drawSettings.textSize = 0;
    drawSettings.textWidth = 0;
    const int dot = charAdvance('.', 0, 0, 0);
    ASSERT_LT(100 + 1 + 99 * dot, 640);  // the screen's edge is not what stops it
    EXPECT_EQ(type(100, 200, '.', "type \"" + std::string(149, '.') + "\"\nkey Enter\nkey Enter\n"), 0);
    ASSERT_EQ(objectCount(), 1);
    EXPECT_EQ(std::strlen(lastObject()->text()), 99u);
    EXPECT_EQ(lastObject()->size(), 39 + 99);
    EXPECT_EQ(lastObject()->right(), 100 + 99 * dot);
    EXPECT_EQ(textEntryBuffer[max_text_chars], '\0');
    // Backspace makes room for one again.
    EXPECT_EQ(type(100, 300, 'a', "type \"" + std::string(120, '.') + "\"\nkey Backspace\ntype \"::\"\nkey Esc\n"), 0);
    EXPECT_EQ(std::string(lastObject()->text()), "a" + std::string(97, '.') + ":");
}

// Near the right edge the line starts left enough for half an "A"; letters go on while
// the position is left of the screen's edge, the box stays in the drawing area and the
// margin right of the frame is black again.
TEST_F(TextEntryTest, ALineAtTheRightEdge) {
    open();
    drawSettings.textSize = 17;
    const Box& a = drawingArea();
    const int halfA = charAdvance('A', 17, 1, 0) / 2;
    EXPECT_EQ(type(a.right, 240, 'W', "type \"WWW\"\nkey Enter\nkey Enter\n"), 0);
    ASSERT_EQ(objectCount(), 1);
    DrawObject* t = lastObject();
    EXPECT_STREQ(t->text(), "W");
    EXPECT_EQ(t->left(), a.right - halfA);
    EXPECT_EQ(t->right(), a.right);
    EXPECT_LE(t->bottom(), a.bottom);
    for (int y = 0; y < 480; ++y)
        for (int x = a.right + 2; x < 640; ++x) ASSERT_EQ(pixel(x, y), 0) << x << ", " << y;
    for (int y = a.top - 1; y <= a.bottom + 1; ++y) EXPECT_EQ(pixel(a.right + 1, y), 15);
    // Small letters go on until the position itself reaches the edge; narrow ones stand
    // on the last pixels before it.
    drawSettings.textSize = 0;
    const int start = a.right - charAdvance('A', 0, 1, 0) / 2;
    for (const char letter : {'m', '.'}) {
        const int m = charAdvance(letter, 0, 1, 0);
        EXPECT_EQ(type(a.right, 100, letter, "type \"" + std::string(24, letter) + "\"\nkey Enter\nkey Enter\n"), 0);
        const int fit = (640 - (start + 1) + m - 1) / m;  // positions start + 1 + k m < 640
        EXPECT_EQ(static_cast<int>(std::strlen(lastObject()->text())), fit) << letter;
    }
}

// The first line's box starts inside the drawing area; a line that would start below
// its bottom ends the entry at the bottom, where the cursor is left.
TEST_F(TextEntryTest, TheLinesStayInTheDrawingArea) {
    open();
    const Box& a = drawingArea();
    const int hh = h();
    EXPECT_EQ(type(300, a.top, 'T', "key Enter\nkey Enter\n"), 0);
    ASSERT_EQ(objectCount(), 1);
    EXPECT_EQ(lastObject()->top(), a.top);
    // The letter was typed inside the area, where the object draws it: the frame above
    // is whole.
    EXPECT_TRUE(screenPixels() == redrawnFromScratch());
    for (int x = 290; x < 330; ++x) EXPECT_EQ(pixel(x, a.top - 1), 15) << x;
    EXPECT_EQ(type(300, a.bottom - hh, 'L', "key Enter\ntype \"M\"\n"), 0);
    ASSERT_EQ(objectCount(), 2);  // the entry ended after the first line
    EXPECT_EQ(lastObject()->top(), a.bottom - hh - hh / 4);
    int x = 0, y = 0;
    cursorPosition(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, a.bottom - 1);  // the mouse pointer is held one row above the bottom
}

// A full pool: message 0 for the line, its letters painted out and what lay under them
// drawn again; the entry goes on.
TEST_F(TextEntryTest, NoRoomForTheLine) {
    open();
    ellipse(120, 150, 260, 260, 6);
    // Fill the pool until fewer bytes are free than a line of two letters needs.
    ASSERT_NO_FATAL_FAILURE(fillPoolBelow(static_cast<uint32_t>(textRecordSize(2)), 500, 400));
    const int count = objectCount();
    const std::vector<uint8_t> before = screenPixels();
    EXPECT_EQ(type(200, 200, 'N', "type \"o\"\nkey Enter\nkey Esc\n"), 0);
    EXPECT_EQ(shownMessages, std::vector<int>{0});
    EXPECT_EQ(objectCount(), count);
    EXPECT_TRUE(screenPixels() == before);
}

}  // namespace
