// The editor's commands through scripts: the F-keys without a selection, cloning
// downwards, the Commands window, and the File Menu's items with their messages.
#include <gtest/gtest.h>

#include "draw/editor.h"
#include "draw/drawing_dialogs.h"
#include "tests/draw/editor_fixture.h"
#include "platform/little_endian.h"

namespace {

std::string tool(int cell) { return "click 62 " + std::to_string(14 + 28 * cell) + "\n"; }
std::string at(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
const std::string leave = "key Esc\nkey End\nkey Enter\n";
const std::string answerNo = "key Tab\nkey Enter\n";
// Opens File Menu item `item` (counted from the first, where the menu opens first).
std::string menuItem(int item) { return "key Esc\nkey Home\n" + (item ? "key Down x" + std::to_string(item) + "\n" : "") + "key Enter\n"; }

class EditorCommandsTest : public EditorTest {
protected:
    void start() {
        bootMachine();
        config.outputFormat = 0;
    }
    // A script line that photographs the screen as `name`. The pointer, which the
    // snapshots show, is kept out of the boxes.
    std::string snap(const std::string& name) const { return "mouse 639 479\nsnap " + dir.file(name) + "\n"; }
    // Whether the photograph shows message `number` (its box holds the same pixels as the
    // message shown alone).
    bool photographShows(const std::string& name, int number) {
        const std::optional<PngImage> shown = read_png(dir.file(name));
        script("mouse 639 479\n" + snap("alone.png") + "key Enter\n");
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        show_message(number, &x1, &y1, &x2, &y2, nullptr);
        const std::optional<PngImage> alone = read_png(dir.file("alone.png"));
        if (!shown || !alone) return false;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (shown->at(x, y) != alone->at(x, y)) return false;
        return true;
    }
    std::string file(const std::string& name) { return dir.read(name); }
};

TEST_F(EditorCommandsTest, CommandsOnASelectedObjectWantOne) {
    start();
    std::string lines = tool(1) + at(100, 100) + at(200, 200);  // a rectangle, not selected
    const char* keys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7"};
    for (const char* k : keys) lines += std::string("key ") + k + "\n" + snap(std::string(k) + ".png") + "key Enter\n";
    lines += "rclick\n" + snap("right.png") + "key Enter\n";
    script(lines + leave + answerNo);
    EXPECT_EQ(runEditor(0), 1);
    for (const char* k : keys) EXPECT_TRUE(photographShows(std::string(k) + ".png", 17)) << k;
    EXPECT_TRUE(photographShows("right.png", 17));
}

TEST_F(EditorCommandsTest, CloneDownwardsAndSaveTwice) {
    start();
    // A rectangle, selected and cloned downwards; saved, then Save Drawing again.
    script(tool(1) + at(100, 100) + at(200, 150) + tool(6) + at(150, 120) + "key F5\n" + menuItem(1) +
           "type \"D:\\\\TWICE\"\nkey Enter\n" + menuItem(0) + snap("again.png") + "key Enter\n" + leave);
    EXPECT_EQ(runEditor(0), 1);
    const std::string saved = file("TWICE.QMX");
    ASSERT_EQ(saved.size(), 31u + 2 * 196 + 2);
    auto word = [&](std::size_t at) { return get_le16(saved.data() + at); };
    EXPECT_EQ(word(31 + 196 + 16), 151);  // the copy's top, one below the original's bottom
    EXPECT_EQ(word(31 + 196 + 20), 201);
    EXPECT_EQ(word(31 + 196 + 14), 100);
    EXPECT_TRUE(photographShows("again.png", 14));  // no changes since the last save
}

TEST_F(EditorCommandsTest, NewDrawingAsksAndEmpties) {
    start();
    script(tool(1) + at(100, 100) + at(200, 150) + menuItem(2) + answerNo + snap("new.png") + menuItem(1) +
           snap("nothing.png") + "key Enter\n" + menuItem(0) + snap("nothing2.png") + "key Enter\n" + leave);
    EXPECT_EQ(runEditor(0), 1);
    const std::optional<PngImage> empty = read_png(dir.file("new.png"));
    ASSERT_TRUE(empty);
    const std::vector<int> c = coloursOf(*empty);
    EXPECT_EQ(c[120 * 640 + 150], 0);  // the rectangle is gone
    EXPECT_TRUE(photographShows("nothing.png", 13));
    EXPECT_TRUE(photographShows("nothing2.png", 13));
}

TEST_F(EditorCommandsTest, MakeFromTheMenuAndOnExit) {
    start();
    // "Make the Tessarix" shows the stereogram and waits; the editor goes on. Then "Exit
    // - Make Tessarix", No to saving, and the stereogram is made after the editor closed.
    script(tool(1) + at(100, 100) + at(400, 300) + menuItem(6) + snap("made.png") + "key Enter\n" + snap("back.png") +
           menuItem(7) + answerNo + snap("exit.png") + "key Enter\n");
    EXPECT_EQ(runEditor(0), 1);
    for (const char* name : {"made.png", "exit.png"}) {
        const std::optional<PngImage> png = read_png(dir.file(name));
        ASSERT_TRUE(png) << name;
        const std::vector<int> c = coloursOf(*png);
        // Random dots everywhere, over the rectangle and where the boxes stood.
        int inRectangle = 0, inBoxes = 0;
        for (int x = 150; x < 350; ++x) inRectangle += c[200 * 640 + x] == 1;
        for (int y = 0; y < 400; ++y) inBoxes += c[y * 640 + 5] != 0 && c[y * 640 + 5] != 1;
        EXPECT_LT(inRectangle, 100) << name;
        EXPECT_GT(inBoxes, 100) << name;
    }
    const std::optional<PngImage> back = read_png(dir.file("back.png"));
    ASSERT_TRUE(back);
    const std::vector<int> c = coloursOf(*back);
    EXPECT_EQ(c[200 * 640 + 250], 1);  // the drawing again
    EXPECT_EQ(c[240 * 640 + 85], 15);  // with its frame
    EXPECT_EQ(c[(7 * 28 + 14) * 640 + 20], 1);  // and the colour box
}

TEST_F(EditorCommandsTest, MakeWritesTheChosenOutputFormat) {
    start();
    config.outputFormat = 18;  // "PCX format", to a disk file
    config.toPrinter = 0;
    script(tool(1) + at(100, 100) + at(400, 300) + menuItem(6) + "type \"D:\\\\OUT\"\nkey Enter\n" + "key Enter\n" +
           leave + answerNo);
    EXPECT_EQ(runEditor(0), 1);
    const std::string pcx = file("OUT.PCX");
    ASSERT_GT(pcx.size(), 128u);
    // A PCX header: maker 10, and the picture from (0, 0) to (639, 479).
    EXPECT_EQ(static_cast<uint8_t>(pcx[0]), 10);
    auto word = [&](std::size_t at) { return get_le16(pcx.data() + at); };
    EXPECT_EQ(word(4), 0);
    EXPECT_EQ(word(8), 639);
    EXPECT_EQ(word(10), 479);
    EXPECT_EQ(config.outputFormat, 18);
}

TEST_F(EditorCommandsTest, MakeOnAnEmptyDrawingSaysSoAndStays) {
    start();
    script("mouse 600 450\n" + menuItem(6) + snap("empty.png") + "key Enter\n" + tool(1) + at(100, 100) + at(200, 200) + menuItem(1) +
           "type \"D:\\\\STAYED\"\nkey Enter\n" + leave);
    EXPECT_EQ(runEditor(0), 1);
    EXPECT_TRUE(photographShows("empty.png", 15));
    EXPECT_EQ(file("STAYED.QMX").size(), 31u + 196 + 2);  // the editor went on
}

TEST_F(EditorCommandsTest, TheCommandsWindowRunsTheKeyThatClosesIt) {
    start();
    // F10 on an empty drawing from the Commands window: message 15. A letter closes the
    // window and does nothing.
    script(tool(7) + snap("commands.png") + "key F10\n" + snap("preview.png") + "key Enter\n" + tool(7) + "key 'x'\n" +
           snap("after.png") + leave);
    EXPECT_EQ(runEditor(0), 1);
    EXPECT_TRUE(photographShows("preview.png", 15));
    const std::optional<PngImage> after = read_png(dir.file("after.png"));
    ASSERT_TRUE(after);
    const std::vector<int> c = coloursOf(*after);
    EXPECT_EQ(c[240 * 640 + 320], 0);  // the window is gone, nothing happened
    const std::optional<PngImage> commands = read_png(dir.file("commands.png"));
    ASSERT_TRUE(commands);
    EXPECT_NE(coloursOf(*commands)[240 * 640 + 320], 0);  // the window was there
    EXPECT_STREQ(commandLabel(0), "F1  - Move an object to front");
    EXPECT_STREQ(commandLabel(9), "F10 - Preview the Tessarix");
    EXPECT_STREQ(fileMenuLabel(8), "Exit - No Tessarix");
}

TEST_F(EditorCommandsTest, ToolsAndColoursClearTheMarkers) {
    start();
    // One point of an ellipse, then a colour: no mark stays; two more points make the
    // ellipse in the new colour.
    script(at(300, 300) + "click 20 " + std::to_string(14 + 28 * 4) + "\n" + snap("cleared.png") + at(100, 100) +
           at(200, 200) + menuItem(1) + "type \"D:\\\\COLOUR\"\nkey Enter\n" + leave);
    EXPECT_EQ(runEditor(0), 1);
    const std::vector<int> c = coloursOf(*read_png(dir.file("cleared.png")));
    EXPECT_EQ(c[296 * 640 + 296], 0);
    const std::string saved = file("COLOUR.QMX");
    ASSERT_EQ(saved.size(), 31u + 196 + 2);
    EXPECT_EQ(saved[31 + 11], 4);
    EXPECT_EQ(saved[31 + 14], 100);
}

}  // namespace
