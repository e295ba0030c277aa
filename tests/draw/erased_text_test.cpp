// Text taken off the screen by deleting, moving, resizing or Backspace leaves none of its
// letters behind. Descenders (g, j, p, q, y) and the thick brushes reach below the box of
// a line, over the objects around it; after each command the drawing area is what a
// fresh load of the saved drawing shows, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "draw/editor_commands.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/colour_box.h"
#include "draw/drawing_file.h"
#include "draw/editor.h"
#include "draw/frame_moves.h"
#include "draw/object_edits.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/text_objects.h"
#include "engine/generator.h"
#include "tests/draw/editor_fixture.h"
#include "tests/ui/message_log.h"

namespace {

enum class Command { remove, move, resize, backspace };

struct Case {
    const char* name;
    int size, width, face;
    Command command;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr int textCell = 3, behindCell = 5, frontCell = 9;

class ErasedText : public TextEditorTest {
protected:

    static std::vector<uint8_t> areaPixels() {
        const Box& a = drawingArea();
        hideCursor();
        std::vector<uint8_t> out;
        for (int y = a.top; y <= a.bottom; ++y)
            for (int x = a.left; x <= a.right; ++x) out.push_back(static_cast<uint8_t>(pixel(x, y)));
        showCursor();
        return out;
    }
    // The lowest row of the drawing area holding colour c, or -1.
    static int lowestRowOf(int c) {
        const Box& a = drawingArea();
        for (int y = a.bottom; y >= a.top; --y)
            for (int x = a.left; x <= a.right; ++x)
                if (pixel(x, y) == c) return y;
        return -1;
    }
    // The picture F10 shows of the screen as it is (the same random dots every time).
    std::vector<uint32_t> preview(const std::string& name) {
        const std::string shot = dir.file(name);
        script("mouse 639 479\nsnap " + shot + "\nkey Enter\n");
        std::srand(1994);
        freshDotIndex = 0;
        EXPECT_EQ(makeTessarix(0), 1);
        const std::optional<PngImage> png = read_png(shot);
        EXPECT_TRUE(png.has_value());
        return png ? png->rgb : std::vector<uint32_t>{};
    }
    // The drawing saved and loaded again, drawn as Load draws it.
    std::vector<uint8_t> freshLoad() {
        std::snprintf(editor.drawingPath, sizeof editor.drawingPath, "D:\\ERASED.QMX");
        EXPECT_EQ(saveDrawing(), 1);
        EXPECT_EQ(loadDrawing("D:\\ERASED.QMX"), 1);
        clearDrawingArea();
        const Box& a = drawingArea();
        redrawRegion(a.left, a.top, a.right, a.bottom, 1);
        return areaPixels();
    }
};

class ErasedTextTest : public ErasedText, public ::testing::WithParamInterface<Case> {};

TEST_P(ErasedTextTest, TheAreaIsWhatAFreshLoadShows) {
    const Case& c = GetParam();
    open();
    drawSettings.textSize = c.size;
    drawSettings.textWidth = c.width;
    drawSettings.font = c.face;
    const Box& a = drawingArea();
    const int left = a.left + 40, top = a.top + 30;

    // Where the letters reach, seen on the screen: a line drawn alone.
    std::strcpy(textEntryBuffer, "gjpqy");
    DrawObject* probe = make(kind_text, {{left, top}, {left + 5, top + 5}}, textCell);
    ASSERT_NE(probe, nullptr);
    textExtent(probe);
    const Box box = probe->box();
    const int inkBottom = lowestRowOf(colourOfCell(textCell));
    ASSERT_GT(inkBottom, box.bottom) << "the letters reach below their box";
    resetPool();
    clearDrawingArea();

    // Behind the line, a rectangle under the first letters' box that only their ink
    // reaches; in front of it, an ellipse under the last ones (before the line when it is
    // typed); the middle letters reach down onto the black.
    const int third = (box.right - box.left) / 3;
    ASSERT_NE(rectangle(box.left, box.bottom + 1, box.left + third, inkBottom + 4, behindCell), nullptr);
    const auto frontEllipse = [&] {
        ASSERT_NE(ellipse(box.right - third, box.bottom + 1, box.right + 12, inkBottom + 9, frontCell), nullptr);
    };
    if (c.command == Command::backspace) {
        frontEllipse();
        const int h = charHeight('A', c.size, c.width, c.face);
        setCursor(left, top + h / 4);
        // Two letters taken back from the first line, then a second line typed and taken
        // back under the first one's descenders; Enter on the empty line ends it.
        script("type \"gjpqy\"\nkey Backspace\nkey Backspace\nkey Enter\n"
               "type \"yq\"\nkey Backspace\nkey Backspace\nkey Enter\nkey Esc\nkey Esc\n");
        EXPECT_EQ(textEntry(KEY_ENTER), 0);
        ASSERT_EQ(objectCount(), 3);
        EXPECT_STREQ(lastObject()->text(), "gjp");
        EXPECT_EQ(lastObject()->left(), box.left);
        EXPECT_EQ(lastObject()->top(), box.top);
    } else {
        std::strcpy(textEntryBuffer, "gjpqy");
        DrawObject* t = make(kind_text, {{left, top}, {left + 5, top + 5}}, textCell);
        ASSERT_NE(t, nullptr);
        textExtent(t);
        frontEllipse();
        switch (c.command) {
            case Command::remove:
                deleteObject(t);
                ASSERT_EQ(objectCount(), 2);
                break;
            case Command::move:
                moveObject(t, left + 70, top + 3 * (box.bottom - box.top) / 2);
                EXPECT_NE(t->top(), top);
                break;
            case Command::resize:
                selectObject(t);
                script("key Enter\n");
                EXPECT_EQ(resizeWithFrame(t, c.size == 0 ? '+' : '-'), 0);
                EXPECT_EQ(t->textSize(), c.size == 0 ? 1 : c.size - 1);
                break;
            case Command::backspace:
                break;
        }
    }
    selectObject(nullptr);
    EXPECT_TRUE(shownMessages.empty());

    const std::vector<uint8_t> shown = areaPixels();
    const std::vector<uint32_t> made = preview("after.png");
    const std::vector<uint8_t> loaded = freshLoad();
    ASSERT_EQ(shown.size(), loaded.size());
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != loaded[i];
    EXPECT_EQ(differing, 0);
    // F10 right after the command shows the Tessarix of the objects there are.
    EXPECT_TRUE(made == preview("loaded.png"));
}

const Case cases[] = {
    {"DeleteSmallestNormal", 0, 1, 0, Command::remove},       {"DeleteSmallestExtraThick", 0, 3, 0, Command::remove},
    {"DeleteLargestNormal", 17, 1, 0, Command::remove},       {"DeleteLargestExtraThick", 17, 3, 0, Command::remove},
    {"MoveSmallestNormal", 0, 1, 0, Command::move},           {"MoveSmallestExtraThick", 0, 3, 0, Command::move},
    {"MoveLargestNormal", 17, 1, 0, Command::move},           {"MoveLargestExtraThick", 17, 3, 0, Command::move},
    {"ResizeSmallestNormal", 0, 1, 0, Command::resize},       {"ResizeSmallestExtraThick", 0, 3, 0, Command::resize},
    {"ResizeLargestNormal", 17, 1, 0, Command::resize},       {"ResizeLargestExtraThick", 17, 3, 0, Command::resize},
    {"BackspaceSmallestNormal", 0, 1, 0, Command::backspace}, {"BackspaceSmallestExtraThick", 0, 3, 0, Command::backspace},
    {"BackspaceLargestNormal", 17, 1, 0, Command::backspace}, {"BackspaceLargestExtraThick", 17, 3, 0, Command::backspace},
    {"DeleteLargestExtraThickSans", 17, 3, 1, Command::remove}, {"BackspaceLargestExtraThickSans", 17, 3, 1, Command::backspace},
    {"ResizeDownToTheSmallestExtraThick", 1, 3, 0, Command::resize},
};
INSTANTIATE_TEST_SUITE_P(Commands, ErasedTextTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });


// A line typed when the pool has no room for it is taken off the screen with message 0:
// its letters' ink too, where it reaches past the box onto an ellipse behind it.
TEST_F(ErasedText, ALineWithoutRoomInThePoolLeavesNoInk) {
    open();
    drawSettings.textSize = 17;
    drawSettings.textWidth = 3;
    const int h = charHeight('A', 17, 3, 0);
    const int left = 120, top = 60;
    ASSERT_NE(ellipse(left, top + h + 1, left + 300, top + h + 60, 6), nullptr);
    // Fill the pool until fewer bytes are free than a line of five letters needs.
    ASSERT_NO_FATAL_FAILURE(fillPoolBelow(static_cast<uint32_t>(textRecordSize(5)), 560, 420));
    const int count = objectCount();
    const std::vector<uint8_t> before = areaPixels();
    setCursor(left, top + h / 4);
    script("type \"gjpqy\"\nkey Enter\nkey Esc\nkey Esc\n");
    EXPECT_EQ(textEntry(KEY_ENTER), 0);
    EXPECT_EQ(shownMessages, std::vector<int>{0});
    EXPECT_EQ(objectCount(), count);
    const std::vector<uint8_t> after = areaPixels();
    int differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i) differing += after[i] != before[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
