// The whole editor driven by input scripts as a user drives it: shapes drawn with the
// mouse and with the keys, selection and the F-key commands, the File Menu, the
// preview. What was drawn is read back from the drawing file the editor saves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/editor.h"
#include "draw/screen/text_objects.h"
#include "engine/generator.h"
#include "engine/stereo.h"
#include "import/pcx_import.h"
#include "platform/heap/heap.h"
#include "tests/draw/editor_fixture.h"
#include "tests/import/pcx_builder.h"
#include "platform/little_endian.h"

namespace {

// One record of a drawing file, read at the file format's offsets.
struct Record {
    int kind, colour, left, top, right, bottom;
    std::vector<std::pair<int, int>> points;
};

int word(const std::string& s, std::size_t at) { return static_cast<int16_t>(get_le16(s.data() + at)); }

std::vector<Record> recordsOf(const std::string& file) {
    std::vector<Record> out;
    if (file.size() < 33) return out;
    for (std::size_t at = 31; at + 196 <= file.size(); at += 196) {
        Record r{static_cast<uint8_t>(file[at + 10]), static_cast<uint8_t>(file[at + 11]), word(file, at + 14),
                 word(file, at + 16), word(file, at + 18), word(file, at + 20), {}};
        for (int i = 0; i < static_cast<uint8_t>(file[at + 12]); ++i)
            r.points.push_back({word(file, at + 32 + 4 * i), word(file, at + 34 + 4 * i)});
        out.push_back(r);
    }
    return out;
}

// Script lines: a click on a tool box cell or a colour box cell (640 x 480).
std::string tool(int cell) { return "click 62 " + std::to_string(14 + 28 * cell) + "\n"; }
std::string colour(int cell) { return "click 20 " + std::to_string(14 + 28 * cell) + "\n"; }
std::string at(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
// Escape, "Save as..", the name, Enter: the drawing is saved to D:\name.
std::string saveAs(const std::string& name) { return "key Esc\nkey Down\nkey Enter\ntype \"D:\\\\" + name + "\"\nkey Enter\n"; }
// Escape, the last item ("Exit - No Tessarix"), Enter.
const std::string leave = "key Esc\nkey End\nkey Enter\n";
// The answer No to "Save Current Drawing?".
const std::string answerNo = "key Tab\nkey Enter\n";

class EditorScriptTest : public EditorTest {
protected:
    // Boots without opening the screen: runEditor opens it.
    void start(const Machine& m = machineFor(vga640x480)) {
        bootMachine(m);
        config.outputFormat = 0;
    }
    // Runs the editor over the script; the memory it took must all be back.
    void runScript(const std::string& lines) {
        script(lines);
        const uint32_t free = heap::free_above_top();
        EXPECT_EQ(runEditor(0), 1);
        EXPECT_EQ(heap::free_above_top(), free);
        EXPECT_EQ(heap::check() >= 0, true);
    }
    std::vector<Record> saved(const std::string& name) { return recordsOf(dir.read(name)); }
};

TEST_F(EditorScriptTest, EveryShapeWithTheMouse) {
    start();
    runScript(
        // Ellipse (the first tool), rectangle, regular polygon (3 sides, angle 0).
        at(120, 60) + at(200, 120) +                       //
        tool(1) + at(250, 60) + at(330, 120) +             //
        tool(2) + at(400, 60) + at(480, 140) + "key Enter\n" +  // Okay in Polygon Definition
        // Freehand: three points, then a click near the first closes it.
        tool(3) + at(120, 200) + at(200, 200) + at(160, 280) + at(123, 203) +
        // A thick line (Normal width: 20 on 640 x 480).
        tool(5) + at(300, 300) + at(400, 300) +  //
        saveAs("SHAPES.QMX") + leave);
    const std::vector<Record> r = saved("SHAPES.QMX");
    ASSERT_EQ(r.size(), 5u);
    for (const Record& o : r) EXPECT_EQ(o.colour, 1);
    EXPECT_EQ(r[0].kind, kind_ellipse);
    EXPECT_EQ(std::vector<int>({r[0].left, r[0].top, r[0].right, r[0].bottom}), std::vector<int>({120, 60, 200, 120}));
    EXPECT_EQ(r[1].kind, kind_polygon);
    EXPECT_EQ(r[1].points, (std::vector<std::pair<int, int>>{{2500, 600}, {3300, 600}, {3300, 1200}, {2500, 1200}, {2500, 600}}));
    // Box (400, 60)-(480, 140): centre (440, 100), radii 40; corners at 0, 120, 240
    // degrees: (480, 100), (440 - 20, 100 - 34), (420, 100 + 34).
    EXPECT_EQ(r[2].points, (std::vector<std::pair<int, int>>{{4800, 1000}, {4200, 660}, {4200, 1340}, {4800, 1000}}));
    EXPECT_EQ(std::vector<int>({r[2].left, r[2].top, r[2].right, r[2].bottom}), std::vector<int>({420, 66, 480, 134}));
    EXPECT_EQ(r[3].points, (std::vector<std::pair<int, int>>{{1200, 2000}, {2000, 2000}, {1600, 2800}, {1200, 2000}}));
    // p = (300, 300), q = (400, 300): the offset (0, -10) on both sides of the line.
    EXPECT_EQ(r[4].points,
              (std::vector<std::pair<int, int>>{{3000, 3100}, {4000, 3100}, {4000, 2900}, {3000, 2900}, {3000, 3100}}));
}

TEST_F(EditorScriptTest, ShapesWithTheKeys) {
    start(machineFor(vga640x480, settings::MouseKind::none));
    runScript(
        // The cursor starts at the screen's centre; the arrows move it 8 pixels.
        "key Enter\nkey Right x4\nkey Down x2\nkey Enter\n"
        // Home puts it over the colour box; to the tool box's second cell.
        "key Home\nkey Right x6\nkey Down x4\nkey Enter\n"
        // Page Down: the area's bottom right corner less 10, then to the right edge;
        // Shift + Left goes 24.
        "key PgDn\nkey Right x2\nkey Enter\nkey shift+Left\nkey Up x3\nkey Enter\n"
        // Over the colour box, Enter picks colour cell 2 (colour 6) for the next one.
        "key Home\nkey Down x7\nkey Enter\n"
        "key End\nkey Right x20\nkey Enter\nkey Right x2\nkey Up\nkey Enter\n"
        // The Select tool; the rectangle on the right edge, cloned to the right: the copy
        // lands on it.
        "key Home\nkey Right x6\nkey Down x20\nkey Enter\nkey PgDn\nkey Enter\nkey F4\n" +
        saveAs("KEYS.QMX") + leave);
    const std::vector<Record> r = saved("KEYS.QMX");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, kind_ellipse);
    EXPECT_EQ(std::vector<int>({r[0].left, r[0].top, r[0].right, r[0].bottom}), std::vector<int>({320, 240, 352, 256}));
    EXPECT_EQ(r[1].kind, kind_polygon);
    EXPECT_EQ(std::vector<int>({r[1].left, r[1].top, r[1].right, r[1].bottom}), std::vector<int>({605, 435, 629, 459}));
    EXPECT_EQ(r[1].colour, 1);
    EXPECT_EQ(r[2].colour, 6);
    // End: (10, 459); 20 steps right to 170, then (186, 451).
    EXPECT_EQ(std::vector<int>({r[2].left, r[2].top, r[2].right, r[2].bottom}), std::vector<int>({170, 451, 186, 459}));
    EXPECT_EQ(std::vector<int>({r[3].left, r[3].top, r[3].right, r[3].bottom}), std::vector<int>({605, 435, 629, 459}));
    EXPECT_EQ(r[3].points, r[1].points);
}

TEST_F(EditorScriptTest, SelectOrderCloneRecolourDelete) {
    start();
    runScript(
        // Two overlapping rectangles, the second in colour 4 (cell 4).
        tool(1) + at(100, 100) + at(200, 200) + colour(4) + at(150, 150) + at(250, 250) +
        // F1 with nothing selected: message 17, nothing changes.
        "key F1\nkey Enter\n"
        // Select the front one on the overlap and send it to the back.
        + tool(6) + at(175, 175) + "key F2\n"
        // Select the one now in front there (the first) and clone it to the right.
        + at(175, 175) + "key F4\n"
        // A rectangle to the pointer's right limit (one short of the area's edge),
        // selected and cloned: the copy moves as far as the area allows, one pixel.
        + tool(1) + at(560, 300) + at(639, 350) + tool(6) + at(600, 320) + "key F4\n"
        // Recolour the copy with colour cell 9 (colour 15).
        + colour(9) +
        // Delete the copy of the first rectangle: select it, F6, Yes.
        at(300, 150) + "key F6\nkey Enter\n" + saveAs("EDITS.QMX") + leave);
    const std::vector<Record> r = saved("EDITS.QMX");
    ASSERT_EQ(r.size(), 4u);
    // Back to front: the colour-4 rectangle (sent back), the first, the edge one, its
    // recoloured copy.
    EXPECT_EQ(r[0].colour, 4);
    EXPECT_EQ(r[0].left, 150);
    EXPECT_EQ(r[1].colour, 1);
    EXPECT_EQ(r[1].left, 100);
    EXPECT_EQ(std::vector<int>({r[2].left, r[2].right, r[2].colour}), std::vector<int>({560, 628, 4}));
    EXPECT_EQ(std::vector<int>({r[3].left, r[3].right, r[3].colour}), std::vector<int>({561, 629, 15}));
}

// After a save, a move, a clone or a resize is a change: leaving asks question 0
// (cancelled here), and Save Drawing then writes the drawing again.
TEST_F(EditorScriptTest, MovesClonesAndResizesAfterASaveAreChanges) {
    struct Case {
        const char* key;
        std::string keys;
        std::vector<std::vector<int>> boxes;  // saved at the end, back to front
    };
    const Case cases[] = {
        // The box's middle at the click: (400 - 50, 300 - 25).
        {"F3", "key F3\nclick 400 300\n", {{350, 275, 450, 325}}},
        {"F4", "key F4\n", {{100, 100, 200, 150}, {201, 100, 301, 150}}},
        {"F5", "key F5\n", {{100, 100, 200, 150}, {100, 151, 200, 201}}},
        // One step of the mean cursor step, 8, shared in the proportions 100 : 50.
        {"+", "key '+'\nkey Enter\n", {{95, 98, 205, 152}}},
    };
    const std::string saveDrawing = "key Esc\nkey Home\nkey Enter\n";
    for (const Case& c : cases) {
        start();
        const std::string name = std::string(c.key[0] == '+' ? "GROWN" : c.key) + ".QMX";
        // The save takes the selection off: the rectangle is selected again after it.
        runScript(tool(1) + at(100, 100) + at(200, 150) + tool(6) + saveAs(name) + at(150, 120) + c.keys + leave +
                  "key Esc\n" + saveDrawing + leave);
        std::vector<std::vector<int>> boxes;
        for (const Record& r : saved(name)) boxes.push_back({r.left, r.top, r.right, r.bottom});
        EXPECT_EQ(boxes, c.boxes) << c.key;
    }
}

TEST_F(EditorScriptTest, MenuEscapeAndTheQuestionBeforeLeaving) {
    start();
    const std::string shot = dir.file("after.png");
    runScript(at(120, 60) + at(200, 120) + at(300, 300) +  // an ellipse and one marker
              "key Esc\nkey Esc\nmouse 639 479\nsnap " + shot + "\n" +  // menu closed: the mark is gone
              leave + "key Esc\n" +                        // Cancel: the editor stays
              "key Esc\nkey Down x7\nkey Enter\nkey Esc\n" +  // Exit - Make, Cancel: it stays too
              "key Esc\nkey Up\nkey Enter\nkey Enter\n" +  // Exit, then Yes: save as..
              "key Esc\n" +                                // ...cancelled: the editor stays
              leave + answerNo);
    const std::optional<PngImage> png = read_png(shot);
    ASSERT_TRUE(png);
    const std::vector<int> c = coloursOf(*png);
    for (int d = -4; d < 4; ++d) EXPECT_EQ(c[(300 + d) * 640 + 300 + d], 0) << d;  // no mark left
    EXPECT_EQ(c[90 * 640 + 160], 1);   // the ellipse
}

TEST_F(EditorScriptTest, ExitMakeOnAnEmptyDrawingSaysSo) {
    start();
    const std::string lines = "key Esc\nkey Down x7\nkey Enter\n";  // "Exit - Make Tessarix"
    script(lines + "snap " + dir.file("m.png") + "\nkey Enter\n" + "key F10\nsnap " + dir.file("p.png") + "\nkey Enter\n" +
           leave);
    EXPECT_EQ(runEditor(0), 1);
    // Both showed message 15 ("There is nothing to convert"); compare with it alone.
    for (const char* name : {"m.png", "p.png"}) {
        const std::optional<PngImage> shown = read_png(dir.file(name));
        ASSERT_TRUE(shown) << name;
        script("snap " + dir.file("alone.png") + "\nkey Enter\n");
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        show_message(15, &x1, &y1, &x2, &y2, nullptr);
        const std::optional<PngImage> alone = read_png(dir.file("alone.png"));
        ASSERT_TRUE(alone);
        for (int y = y1 + 1; y < y2 - 1; y += 3)
            for (int x = x1 + 1; x < x2 - 1; x += 3) ASSERT_EQ(shown->at(x, y), alone->at(x, y)) << name << " " << x << "," << y;
    }
}

TEST_F(EditorScriptTest, NotEnoughMemoryKeepsTheEditorClosed) {
    start();
    // Leave a little less than the fonts and the pool's least share need.
    const uint32_t keep = font_data_bytes + 6496 + 2000;
    void* eaten = heap::alloc(heap::free_above_top() - keep);
    ASSERT_NE(eaten, nullptr);
    bool zero = false;
    const uint32_t free = heap::free_above_top();
    zero = showsMessage(0, [&] { runEditor(0); });
    EXPECT_TRUE(zero);
    EXPECT_EQ(heap::free_above_top(), free);
    heap::free(eaten);
}

TEST_F(EditorScriptTest, ReopensWithTheMenuItemChosenLast) {
    start();
    // Output Options (item 4), closed with Esc, opens the menu again there; Down x4
    // then reaches the last item, "Exit - No Tessarix". Tessarix Options (item 5) the same.
    runScript("key Esc\nkey Down x4\nkey Enter\nkey Esc\nkey Down x4\nkey Enter\n");
    runScript("key Esc\nkey Down x5\nkey Enter\nkey Esc\nkey Down x3\nkey Enter\n");
}

TEST_F(EditorScriptTest, ColourMapOptionsChangeTheEditorsMapOnly) {
    start();
    // F9: the cursor row of colour 1 (row 7) down two levels (to -1), Okay. The box is
    // sorted again: its cell 7, the first selected, now shows colour 0. Then F9 and
    // Cancel change nothing.
    runScript("key F9\nkey Up\nkey Left x2\nkey Enter\nkey F9\nkey Right x3\nkey Esc\n" + at(100, 100) + at(200, 200) +
              saveAs("MAPPED.QMX") + leave);
    const std::vector<Record> r = saved("MAPPED.QMX");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].colour, 0);
    EXPECT_EQ(config.colorMap.level[1], 1);  // the settings keep theirs
}

// The preview's stereogram is the one the pass makes of the same screen pixels with the
// same random seed, straight or through the PCX import of a file of those pixels: the
// boxes are gone and the frame is black when the pass looks.
TEST_F(EditorScriptTest, PreviewMatchesThePassOnTheSamePixels) {
    open(machineFor(vga640x480, settings::MouseKind::none));
    ellipse(150, 100, 350, 300, 3);
    DrawObject* r = rectangle(300, 250, 550, 420, 5);
    selectObject(r);          // neither the frame nor a mark reaches the pass
    addMarker(500, 200, 1, 0);
    const unsigned seed = 4711;
    script("snap " + dir.file("preview.png") + "\nkey Enter\n");
    std::srand(seed);
    freshDotIndex = 0;
    EXPECT_EQ(makeTessarix(0), 1);
    EXPECT_EQ(objectCount(), 2);
    EXPECT_EQ(pixel(250, 200), colourOfCell(3));  // the drawing is back
    EXPECT_EQ(fontBlock() != nullptr, true);
    EXPECT_EQ(selectedObject(), nullptr);
    EXPECT_EQ(markerCount(), 0);
    EXPECT_EQ(cursorHideCount(), 0);  // the crosshair is back too
    // The same picture without the boxes and the frame, straight to the pass.
    hideCursor();
    set_fill_color(0);
    gfx::bar(0, 0, 85, 479);
    gfx::bar(85, 0, 639, 9);
    gfx::bar(630, 0, 639, 479);
    gfx::bar(85, 470, 639, 479);
    const vga::Geometry& g = vga::geometry();
    const std::vector<uint8_t> pixels(vga::pixels(), vga::pixels() + g.width * g.height);
    script("snap " + dir.file("direct.png") + "\nkey Enter\n");
    std::srand(seed);
    freshDotIndex = 0;
    makeStereogram(0, 0, 640, 480, 0, editor.map, 0, editor.monochrome, editor.fusionDots, editor.scaleToFit,
                   editor.toPrinter, editor.interocular);
    showCursor();
    const std::optional<PngImage> preview = read_png(dir.file("preview.png"));
    const std::optional<PngImage> direct = read_png(dir.file("direct.png"));
    ASSERT_TRUE(preview && direct);
    EXPECT_EQ(preview->rgb, direct->rgb);
    // And through the PCX import: a file of the same pixels (version 3, so nothing is
    // asked about its palette), opened and previewed, gives the same dots.
    pcx_test::Picture same;
    same.width = 640;
    same.height = 480;
    same.version = 3;
    same.index = pixels;
    dir.write("SAME.PCX", pcx_test::asString(pcx_test::encode(same)));
    ASSERT_EQ(openPcxFile("D:\\SAME.PCX"), 1);
    int driver = 0, mode = 0;
    ASSERT_EQ(loadPcxPicture(&driver, &mode), 1);
    script("snap " + dir.file("imported.png") + "\nkey Enter\n");
    std::srand(seed);
    freshDotIndex = 0;
    EXPECT_EQ(makeFromPcx(0), 1);
    closePcxFile();
    const std::optional<PngImage> imported = read_png(dir.file("imported.png"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->rgb, preview->rgb);
    // And it is a stereogram, not the drawing.
    const std::vector<int> c = coloursOf(*preview);
    int drawingColour = 0;
    for (int x = 160; x < 340; ++x) drawingColour += c[200 * 640 + x] == colourOfCell(3);
    EXPECT_LT(drawingColour, 60);
}

TEST_F(EditorScriptTest, FontsComeBackToTheirPlaceAfterThePass) {
    open();
    rectangle(100, 100, 200, 200, 2);
    const void* fonts = fontBlock();
    const uint32_t free = heap::free_above_top();
    const int pointerHidden = mouse_hide_count();
    script("key Enter\n");
    EXPECT_EQ(makeTessarix(0), 1);
    EXPECT_EQ(mouse_hide_count(), pointerHidden);
    EXPECT_EQ(fontBlock(), fonts);
    EXPECT_EQ(heap::free_above_top(), free);
    EXPECT_EQ(poolFreeBytes(), poolCapacity() - 52);
}

}  // namespace
