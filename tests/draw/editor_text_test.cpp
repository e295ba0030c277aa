// The text and the dialogs in the running editor: typing with the Text tool, F8 and its
// settings, the regular polygon through its windows, the Commands window under a
// demonstration, and the fonts: their loading, their failures and their place.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/program.h"
#include "draw/drawing_dialogs.h"
#include "draw/editor.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/object_drawing.h"
#include "draw/shapes.h"
#include "draw/screen/text_objects.h"
#include "platform/heap/heap.h"
#include "resource_layout.h"
#include "tests/draw/editor_fixture.h"
#include "tests/ui/message_log.h"
#include "platform/little_endian.h"

namespace {

int word(const std::string& s, std::size_t at) { return static_cast<int16_t>(get_le16(s.data() + at)); }

// Script lines on 640 x 480: a tool box cell, a point of the drawing area.
std::string repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

std::string tool(int cell) { return "click 62 " + std::to_string(14 + 28 * cell) + "\n"; }
std::string at(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string saveAs(const std::string& name) { return "key Esc\nkey Down\nkey Enter\ntype \"D:\\\\" + name + "\"\nkey Enter\n"; }
const std::string leave = "key Esc\nkey End\nkey Enter\n";

class EditorTextTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        shownMessages.clear();
        drawSettings = DrawSettings{};
    }
    void TearDown() override {
        set_message_handler(nullptr);
        drawSettings = DrawSettings{};
        EditorTest::TearDown();
    }
    void start() {
        bootMachine();
    }
    void runScript(const std::string& lines) {
        script(lines);
        const uint32_t free = heap::free_above_top();
        EXPECT_EQ(runEditor(0), 1);
        EXPECT_EQ(heap::free_above_top(), free);
    }
};

// Typing in the editor: F8 sets a size and a font first; F1 ends a line (making it) and
// then runs, asking for a selected object; a click ends the next and places another.
TEST_F(EditorTextTest, TypingWithTheTextTool) {
    start();
    set_message_handler(recordMessage);
    runScript(
        // Text and Line Settings: size 9 (one down from 8), Sans-Serif (the ring from
        // Okay: Cancel, four text widths, four line widths, Triplex, Sans-Serif), Okay.
        "key F8\nkey Down\n" + repeat("key Tab\n", 11) + "key Enter\nkey Tab\nkey Enter\n" +
        tool(4) + at(150, 100) + "type \"Hi\"\nkey F1\n" +
        // A letter typed with the cursor in the drawing area starts a line by itself.
        "mouse 150 300\ntype \"Go\"\n" + at(300, 350) + "type \"on\"\nkey Enter\nkey Enter\n" +
        saveAs("TEXT.QMX") + leave);
    EXPECT_EQ(shownMessages, std::vector<int>{17});
    EXPECT_EQ(drawSettings.textSize, 8);
    EXPECT_EQ(drawSettings.font, 1);
    const std::string file = dir.read("TEXT.QMX");
    ASSERT_EQ(file.size(), 31u + 3 * 196 + 2);
    const char* texts[] = {"Hi", "Go", "on"};
    const int lefts[] = {150, 150, 300};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t r = 31 + 196 * i;
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(static_cast<uint8_t>(file[r + 10]), kind_text);
        EXPECT_EQ(word(file, r + 14), lefts[i]);
        EXPECT_EQ(word(file, r + 32), 8);  // the size set by F8
        EXPECT_EQ(word(file, r + 34), 1);
        EXPECT_EQ(word(file, r + 36), 1);
        EXPECT_EQ(std::string(file.c_str() + r + 38), texts[i]);
    }
}

// Over the colour box a letter does nothing, with the Text tool current or not.
TEST_F(EditorTextTest, ALetterOutsideTheDrawingAreaStartsNothing) {
    start();
    set_message_handler(recordMessage);
    // Save as.. finds nothing to save (message 13).
    runScript(tool(4) + "mouse 20 100\ntype \"abc\"\n" + tool(0) + "mouse 300 300\ntype \"abc\"\nkey Esc\nkey Down\nkey Enter\n" +
              leave);
    EXPECT_EQ(shownMessages, std::vector<int>{13});
}

// The Text and Line Settings window's widths reach the Line tool and the text.
TEST_F(EditorTextTest, F8SetsTheLineWidth) {
    start();
    // From Okay: Cancel, four text widths, then Thin of the line widths.
    runScript("key F8\n" + repeat("key Tab\n", 6) + "key Enter\n" + repeat("key ShiftTab\n", 6) + "key Enter\n" +
              tool(5) + at(300, 300) + at(400, 300) + saveAs("LINE.QMX") + leave);
    EXPECT_EQ(drawSettings.lineWidth, 0);
    EXPECT_EQ(drawSettings.textWidth, 1);
    const std::string file = dir.read("LINE.QMX");
    ASSERT_EQ(file.size(), 31u + 196 + 2);
    // Thin: 5 on 640 x 480, so the band reaches 2 pixels to each side.
    EXPECT_EQ(word(file, 31 + 16), 298);
    EXPECT_EQ(word(file, 31 + 20), 302);
}

// A regular polygon of 4 sides turned by 45 degrees: a square with its sides along the
// box's, its corners at cos 45 = 0.7071 of the radii (the table's 7071).
TEST_F(EditorTextTest, ARegularPolygonFromItsWindows) {
    open();
    addMarker(200, 100, 1, 0);
    addMarker(300, 200, 1, 0);
    script("key Backspace\nkey Backspace\ntype \"4\"\nkey Tab\nkey Tab\nkey Enter\nkey Backspace\nkey Backspace\n"
           "type \"45\"\nkey Enter\nkey Tab\nkey Enter\nkey Esc\nkey Esc\n");
    makeRegularPolygon();
    ASSERT_EQ(objectCount(), 1);
    const DrawObject* o = lastObject();
    // 50 x 7071 / 10000 = 35.
    const std::vector<std::pair<int, int>> want = {{285, 115}, {215, 115}, {215, 185}, {285, 185}, {285, 115}};
    ASSERT_EQ(o->pointCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(o->pointX(i) / 10, want[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(o->pointY(i) / 10, want[static_cast<std::size_t>(i)].second) << i;
    }
    EXPECT_EQ(drawSettings.polygonSides, 4);
    EXPECT_EQ(drawSettings.polygonAngle, 45);
    // Cancelled: no polygon, the markers gone.
    addMarker(200, 300, 1, 0);
    addMarker(300, 400, 1, 0);
    script("key Esc\nkey Esc\n");
    makeRegularPolygon();
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(markerCount(), 0);
}

// While a demonstration drives the editor the Commands window runs nothing.
TEST_F(EditorTextTest, TheCommandsWindowUnderADemonstration) {
    open();
    editor.demoNumber = 1;
    script("key F8\n");
    EXPECT_EQ(commandsWindowCommand(), 0);
    editor.demoNumber = 0;
    script("key F8\n");
    EXPECT_EQ(commandsWindowCommand(), KEY_F8);
}

// After a stereogram pass the fonts are back where they were and the text is drawn
// again as it was.
TEST_F(EditorTextTest, TextIsDrawnAgainAfterThePass) {
    open();
    rectangle(100, 100, 300, 200, 2);
    std::strcpy(textEntryBuffer, "Tessarix");
    ASSERT_NE(make(kind_text, {{120, 130}, {125, 135}}, 5), nullptr);
    textExtent(lastObject());
    const Box& a = drawingArea();
    redrawRegion(a.left, a.top, a.right, a.bottom, 1);
    const std::vector<uint8_t> before = screenPixels();
    const void* block = fontBlock();
    script("key Enter\n");
    EXPECT_EQ(makeTessarix(0), 1);
    EXPECT_EQ(fontBlock(), block);
    EXPECT_TRUE(fontsLoaded());
    // The drawing area and its frame (the boxes are drawn by other means each time).
    const std::vector<uint8_t> after = screenPixels();
    int differ = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = a.left - 1; x < 640; ++x) differ += after[static_cast<std::size_t>(y * 640 + x)] != before[static_cast<std::size_t>(y * 640 + x)];
    EXPECT_EQ(differ, 0);
}

class FontsTest : public EditorTextTest {};

// A program file whose font data is damaged: message 31, and nothing is kept.
TEST_F(FontsTest, DamagedFontDataIsRefused) {
    open();
    releaseFonts();
    std::ifstream in(program_file(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static std::string damagedPath;
    for (int32_t at : {res::fonts_offset + 40, res::fonts_offset + res::sans_font_size + 40}) {
        SCOPED_TRACE(at == res::fonts_offset + 40 ? "Sans-Serif" : "Triplex");
        std::string damaged = bytes;
        damaged[damaged.size() + static_cast<std::size_t>(static_cast<int64_t>(at))] ^= 0x55;
        dir.write("DAMAGED.EXE", damaged);
        damagedPath = "D:\\DAMAGED.EXE";
        const char* keep = programPath;
        programPath = damagedPath.c_str();
        set_message_handler(recordMessage);
        shownMessages.clear();
        const uint32_t free = heap::free_above_top();
        EXPECT_EQ(loadFonts(), 0);
        EXPECT_EQ(shownMessages, std::vector<int>{31});
        EXPECT_FALSE(fontsLoaded());
        EXPECT_EQ(heap::free_above_top(), free);
        programPath = keep;
        set_message_handler(nullptr);
    }
    // A program file that is gone.
    const char* keep = programPath;
    programPath = "D:\\NONE.EXE";
    set_message_handler(recordMessage);
    shownMessages.clear();
    EXPECT_EQ(loadFonts(), 0);
    EXPECT_EQ(shownMessages, std::vector<int>{31});
    programPath = keep;
    set_message_handler(nullptr);
    ASSERT_EQ(loadFonts(), 1);
    EXPECT_EQ(fontNumber(0), gfx::TRIPLEX_FONT);
    EXPECT_EQ(fontNumber(1), gfx::SANS_SERIF_FONT);
}

// Without memory for the font block the message is shown and the bitmap font stands in
// for both faces: text is still measured and drawn.
TEST_F(FontsTest, WithoutMemoryTheBitmapFontStandsIn) {
    open();
    rectangle(200, 150, 500, 350);
    ellipse(250, 200, 300, 380);
    releaseFonts();
    void* rest = heap::alloc(heap::free_above_top() - 2 * heap::header_bytes);
    ASSERT_NE(rest, nullptr);
    // Message 31 cannot keep the screen either: what it covered is drawn again.
    const std::vector<uint8_t> before = screenPixels();
    EXPECT_TRUE(showsMessage(31, [] { EXPECT_EQ(loadFonts(), 1); }));
    EXPECT_TRUE(screenPixels() == before);
    releaseFonts();
    set_message_handler(recordMessage);
    EXPECT_EQ(loadFonts(), 1);
    EXPECT_EQ(shownMessages, std::vector<int>{31});
    EXPECT_TRUE(fontsLoaded());
    EXPECT_EQ(fontNumber(0), 0);
    EXPECT_EQ(fontNumber(1), 0);
    // The 8 x 8 font, unscaled: 8 pixels and the 7 x 7 brush.
    EXPECT_EQ(charHeight('A', 7, 1, 0), 7 + 8);
    EXPECT_EQ(charAdvance('A', 7, 1, 1), 7 * 5 / 6 + 8);
    std::strcpy(textEntryBuffer, "ok");
    DrawObject* t = make(kind_text, {{200, 200}, {205, 205}}, 3);
    ASSERT_NE(t, nullptr);
    textExtent(t);
    int inked = 0;
    for (int y = t->top(); y <= t->bottom(); ++y)
        for (int x = t->left(); x <= t->right(); ++x) inked += pixel(x, y) == t->colour();
    EXPECT_GT(inked, 20);
    releaseFonts();
    heap::free(rest);
    ASSERT_EQ(loadFonts(), 1);
}

}  // namespace
