// Moving the selected object with the rubber band (F3, the right button) and growing or
// shrinking it by steps (+, =, -): where the box goes, the band on the screen while the
// user chooses, what ends the interaction and what it hands back, and the limits.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "draw/model/text_shapes.h"
#include "draw/screen/colour_box.h"
#include "draw/editor.h"
#include "draw/frame_moves.h"
#include "draw/screen/grid_box.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/text_objects.h"
#include "tests/draw/all_memory_taken.h"
#include "tests/draw/editor_fixture.h"
#include "video/video_modes.h"
#include "platform/little_endian.h"

namespace {

bool sameBox(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string show(const Box& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," + std::to_string(b.bottom);
}

class FrameMovesTest : public EditorTest {
protected:
    // A 100 x 60 rectangle at (200, 200), selected.
    DrawObject* selectedRectangle() {
        DrawObject* o = rectangle(200, 200, 300, 260, 3);
        selectObject(o);
        return o;
    }
    // A line of text at (x, y) in the size of that index.
    DrawObject* makeText(const char* s, int x, int y, int size = 7) {
        const int kept = drawSettings.textSize;
        drawSettings.textSize = size;
        std::strcpy(textEntryBuffer, s);
        DrawObject* t = make(kind_text, {{x, y}, {x + 10, y + 10}});
        drawSettings.textSize = kept;
        textExtent(t);
        return t;
    }
    // The box of a text grown to size s: its line's width at s, the height of "A" at s,
    // about the middle of its box and the middle of the "A" at its own size.
    static Box textBoxAt(const DrawObject& t, int s) {
        int w = 0;
        for (const char* p = t.text(); *p; ++p) w += charAdvance(*p, s, t.textWidth(), t.font());
        const int th = charHeight('A', s, t.textWidth(), t.font()), h = charHeight('A', t.textSize(), t.textWidth(), t.font());
        const int left = (t.left() + t.right()) / 2 - w / 2, top = t.top() + h / 2 - th / 2;
        return {left, top, left + w, top + th};
    }
    // The drawing drawn afresh, back to front, without the selection.
    std::vector<uint8_t> drawnAfresh() {
        DrawObject* selected = selectedObject();
        selectObject(nullptr);
        const std::vector<uint8_t> shown = screenPixels();
        set_fill_color(0);
        const Box& a = drawingArea();
        gfx::bar(a.left, a.top, a.right, a.bottom);
        for (DrawObject* o = firstObject(); o; o = nextObject(o)) drawObject(o, 0);
        const std::vector<uint8_t> afresh = screenPixels();
        std::copy(shown.begin(), shown.end(), vga::pixels());
        selectObject(selected);
        return afresh;
    }
    std::vector<uint8_t> withoutSelection() {
        DrawObject* selected = selectedObject();
        selectObject(nullptr);
        const std::vector<uint8_t> shown = screenPixels();
        selectObject(selected);
        return shown;
    }
    static Box boxOf(const DrawObject* o) { return o->box(); }
    // The screen but the current tool's cell, which blinks while the user chooses.
    static std::vector<uint8_t> screenButBlink() {
        std::vector<uint8_t> all = screenPixels();
        const GridBox& tools = toolBox();
        int x = 0, y = 0;
        cellCorner(tools, tools.selectedCell, &x, &y);
        for (int j = y; j < y + tools.cellHeight; ++j)
            for (int i = x; i < x + tools.cellWidth; ++i) all[static_cast<std::size_t>(j * vga::geometry().width + i)] = 0;
        return all;
    }
    // What an interaction must give back: its memory and the cursor's hiding.
    struct Balance {
        uint32_t free = heap::free_above_top();
        int hidden = cursorHideCount(), pointerHidden = mouse_hide_count();
        void expectKept() const {
            EXPECT_EQ(heap::free_above_top(), free);
            EXPECT_EQ(cursorHideCount(), hidden);
            EXPECT_EQ(mouse_hide_count(), pointerHidden);
        }
    };
    // A script that ends a move or a resize, and the code it hands back.
    struct EndingCase {
        std::string lines;
        int handedBack;
    };

    // Each ending leaves the selected rectangle where it was, as drawn and still selected,
    // the drawing unchanged, and hands its code back; `command` runs the move or resize over
    // the case's script.
    template <typename Command>
    void expectEndingsKeepTheRectangle(const std::vector<EndingCase>& cases, const std::string& prefix, Command command) {
        for (const EndingCase& c : cases) {
            open();
            DrawObject* o = selectedRectangle();
            editor.modified = 0;
            const std::vector<uint8_t> before = screenButBlink();
            const Balance kept;
            script(prefix + c.lines);
            EXPECT_EQ(command(o), c.handedBack) << c.lines;
            kept.expectKept();
            EXPECT_TRUE(sameBox(boxOf(o), Box{200, 200, 300, 260})) << c.lines;
            EXPECT_EQ(editor.modified, 0);
            EXPECT_EQ(screenButBlink(), before) << c.lines;
            EXPECT_EQ(selectedObject(), o);
            closeScreen();
        }
    }
    // The drawing area's pixels (the tool box beside it blinks while the user chooses).
    static std::vector<uint8_t> areaPixels() {
        const Box& a = drawingArea();
        const std::vector<uint8_t> all = screenPixels();
        std::vector<uint8_t> out;
        for (int y = a.top - 1; y <= a.bottom + 1; ++y)
            out.insert(out.end(), all.begin() + (y * vga::geometry().width + a.left - 1), all.begin() + (y * vga::geometry().width + a.right + 2));
        return out;
    }
    std::vector<int> snapshot(const std::string& name) {
        const std::optional<PngImage> png = read_png(dir.file(name));
        return png ? coloursOf(*png) : std::vector<int>{};
    }
    std::string snap(const std::string& name) { return "snap " + dir.file(name) + "\n"; }
    // The band through the box's corners: along its top edge dashes of five pixels of
    // the highest colour and three of colour 0, from its left corner; every edge has both.
    static void expectBand(const std::vector<int>& c, int width, const Box& b) {
        ASSERT_FALSE(c.empty());
        auto at = [&](int x, int y) { return c[static_cast<std::size_t>(y * width + x)]; };
        for (int j = 0; j < b.right - b.left; ++j)
            EXPECT_EQ(at(b.left + j, b.top), (0xF8F8 >> (15 - j % 16)) & 1 ? 15 : 0) << j;
        bool seen[4][2] = {};
        for (int x = b.left; x <= b.right; ++x) {
            seen[0][at(x, b.bottom) == 15] = true;
            seen[1][at(x, b.bottom) == 0] = true;
        }
        for (int y = b.top; y <= b.bottom; ++y) {
            seen[2][at(b.left, y) == 15] = true;
            seen[3][at(b.right, y) == 15] = true;
            seen[2 + (at(b.left, y) == 0 ? 0 : 1)][1] = true;
        }
        EXPECT_TRUE(seen[0][1] && seen[1][1] && seen[2][1] && seen[3][1]);
    }
};


// ----- moving -----------------------------------------------------------------------------

TEST_F(FrameMovesTest, TheBoxFollowsTheCursorUntilAClick) {
    open();
    DrawObject* under = rectangle(330, 100, 600, 400, 5);  // the band's gaps show colour 0 on it
    DrawObject* o = selectedRectangle();
    const Balance kept;
    script("mouse 400 300\nwait 5\n" + snap("a.png") + "mouse 450 150\nwait 5\n" + snap("b.png") +
           // Only to the right, then only down: the band follows one axis alone too.
           "mouse 470 150\nwait 5\n" + snap("c.png") + "mouse 470 200\nwait 5\n" + snap("d.png") + "click 470 150\n");
    EXPECT_EQ(functionKeyCommand(KEY_F3), 0);
    kept.expectKept();
    // Middle at the cursor: (470 - 50, 150 - 30).
    EXPECT_TRUE(sameBox(boxOf(o), Box{420, 120, 520, 180})) << show(boxOf(o));
    EXPECT_EQ(o->pointX(0), 4200);
    EXPECT_EQ(o->pointY(2), 1800);
    EXPECT_EQ(selectedObject(), o);
    EXPECT_EQ(editor.modified, 1);
    EXPECT_EQ(withoutSelection(), drawnAfresh());
    const std::vector<int> a = snapshot("a.png"), b = snapshot("b.png"), c = snapshot("c.png");
    expectBand(a, 640, Box{350, 270, 450, 330});
    expectBand(b, 640, Box{400, 120, 500, 180});
    expectBand(c, 640, Box{420, 120, 520, 180});
    expectBand(snapshot("d.png"), 640, Box{420, 170, 520, 230});
    // The first band left no trace when it followed the cursor.
    for (int x = 350; x <= 450; ++x) EXPECT_EQ(b[270 * 640 + x], x < 330 ? 0 : under->colour()) << x;
    EXPECT_EQ(c[150 * 640 + 400], under->colour());
}

// The current tool's cell goes on blinking while the user chooses.
TEST_F(FrameMovesTest, TheToolBlinksDuringAMove) {
    open();
    selectedRectangle();
    int x = 0, y = 0;
    cellCentre(toolBox(), toolBox().selectedCell, &x, &y);
    std::string lines;
    for (int i = 0; i < 6; ++i) lines += snap("blink" + std::to_string(i) + ".png");  // 10 ticks apart
    script("mouse 400 300\n" + lines + "key Esc\n");
    EXPECT_EQ(functionKeyCommand(KEY_F3), 0);
    std::set<int> seen;
    for (int i = 0; i < 6; ++i) seen.insert(snapshot("blink" + std::to_string(i) + ".png")[y * 640 + x]);
    EXPECT_EQ(seen.size(), 2u);
}

// Shift with an arrow moves the cursor three steps during a move too.
TEST_F(FrameMovesTest, ShiftArrowsDuringAMove) {
    open(machineFor(vga640x480, settings::MouseKind::none));
    DrawObject* o = selectedRectangle();
    setCursor(300, 300);
    script("key shift+Right\nkey Up\nkey Enter\n");
    EXPECT_EQ(functionKeyCommand(KEY_F3), 0);
    EXPECT_TRUE(sameBox(boxOf(o), Box{274, 262, 374, 322})) << show(boxOf(o));
}

struct CornerCase {
    settings::MouseKind mouse;
    const char* keys;
};

// With the mouse the pointer stops one short of the edges; with the keys the cursor
// reaches them. Either way the box touches the area's right and bottom edges.
TEST_F(FrameMovesTest, IntoTheBottomRightCornerTheBoxTouchesBothEdges) {
    for (const CornerCase& c : {CornerCase{settings::MouseKind::two_buttons, "click 639 479\n"},
                                CornerCase{settings::MouseKind::none, "key PgDn\nkey Right x3\nkey Down x3\nkey Enter\n"}}) {
        open(machineFor(vga640x480, c.mouse));
        DrawObject* o = selectedRectangle();
        script(c.keys);
        EXPECT_EQ(functionKeyCommand(KEY_F3), 0);
        EXPECT_TRUE(sameBox(boxOf(o), Box{529, 409, 629, 469})) << show(boxOf(o));
        EXPECT_EQ(withoutSelection(), drawnAfresh());
        closeScreen();
    }
}

TEST_F(FrameMovesTest, TextMayStopWithHalfItsBoxBelowTheArea) {
    open(machineFor(vga640x480, settings::MouseKind::none));
    DrawObject* t = makeText("Deep", 200, 200);
    const int h = t->bottom() - t->top();
    selectObject(t);
    // To the bottom left corner of the area, and beyond.
    script("key End\nkey Down x3\nkey Enter\n");
    EXPECT_EQ(functionKeyCommand(KEY_F3), 0);
    EXPECT_EQ(t->top(), 469 - h / 2);
    EXPECT_EQ(t->bottom(), 469);
    EXPECT_EQ(t->left(), 86);
}

// Endings that leave the object where it was; the code they hand back runs next.
TEST_F(FrameMovesTest, EndingsWithoutAMove) {
    // Codes that do nothing here come first: they are passed over.
    expectEndingsKeepTheRectangle(
                                  {
                                      {"mouse 400 300\nwait 5\nkey F1\n", KEY_F1},
                                      {"mouse 400 300\nwait 5\nkey F10\n", KEY_F10},
                                      {"mouse 400 300\nwait 5\nkey Esc\n", 0},
                                      {"mouse 400 300\nwait 5\nclick 20 70\n", EV_CLICK},  // a colour box cell
                                      {"mouse 400 300\nwait 5\nclick 62 42\n", EV_CLICK},  // a tool box cell
                                  },
                                  "key 'x'\nrclick\nkey '+'\n", [](DrawObject*) { return functionKeyCommand(KEY_F3); });
}

TEST_F(FrameMovesTest, EnterOnABoxCell) {
    // With the keys, Enter over the colour box hands the Enter back.
    open(machineFor(vga640x480, settings::MouseKind::none));
    DrawObject* o = selectedRectangle();
    script("key Home\nkey Enter\n");
    EXPECT_EQ(functionKeyCommand(KEY_F3), KEY_ENTER);
    EXPECT_TRUE(sameBox(boxOf(o), Box{200, 200, 300, 260}));
    closeScreen();
    // With a mouse Enter always counts as the drawing area: the box goes to its left edge.
    open();
    o = selectedRectangle();
    script("mouse 20 70\nkey Enter\n");
    EXPECT_EQ(functionKeyCommand(KEY_F3), 0);
    EXPECT_TRUE(sameBox(boxOf(o), Box{86, 40, 186, 100})) << show(boxOf(o));
}

TEST_F(FrameMovesTest, TheRightButtonMovesToo) {
    open();
    DrawObject* o = selectedRectangle();
    script("click 500 400\n");
    EXPECT_EQ(functionKeyCommand(EV_RIGHT_CLICK), 0);
    EXPECT_TRUE(sameBox(boxOf(o), Box{450, 370, 550, 430}));
}

TEST_F(FrameMovesTest, WithoutMemoryForTheBandMessageZero) {
    open();
    DrawObject* o = selectedRectangle();
    {
        AllMemoryTaken none;
        EXPECT_TRUE(showsMessage(0, [&] { EXPECT_EQ(functionKeyCommand(KEY_F3), 0); }));
        EXPECT_TRUE(showsMessage(0, [&] { EXPECT_EQ(resizeWithFrame(o, '+'), 0); }));
    }
    EXPECT_TRUE(sameBox(boxOf(o), Box{200, 200, 300, 260}));
}

// ----- the box of a resize ----------------------------------------------------------------

// On 640 x 480 the mean cursor step is 8; a 100 x 60 shape grows by 5 and 3 pixels a
// side per step.
TEST_F(FrameMovesTest, ShrinkingStopsBeforeTwelveAndGrowingAtTheAreasSize) {
    open();
    DrawObject* o = rectangle(200, 200, 300, 260);
    struct Case {
        int k, fitted;
        Box box;
    };
    const Case cases[] = {
        {1, 1, {195, 197, 305, 263}},
        {-2, -2, {210, 206, 290, 254}},
        // At -9 the box would be 10 x 6, not higher than sy(12) = 6; -8 gives 20 x 12.
        {-9, -8, {240, 224, 260, 236}},
        {-1000, -8, {240, 224, 260, 236}},
        // 44 steps make it 540 wide (45 would be 550 > 543): from x = -20, moved right
        // into the area.
        {45, 44, {86, 68, 626, 392}},
        {1000, 44, {86, 68, 626, 392}},
    };
    for (const Case& c : cases) {
        int k = c.k;
        const Box b = resizedBox(*o, &k);
        EXPECT_EQ(k, c.fitted) << c.k;
        EXPECT_TRUE(sameBox(b, c.box)) << c.k << ": " << show(b);
    }
    int k = 0;
    // Boxes exactly at the limits: a 59 x 59 square grows 8 a step to just the area's
    // height; 20 x 23 shrinks to 14 x 15 (one step more would be 6 wide, not wider than
    // sx(12)), and 23 x 20 to 15 x 14; 10 x 5 does not shrink at all.
    struct Limit {
        Box made;
        int k, fitted;
        Box box;
    };
    const Limit limits[] = {
        {{200, 100, 259, 159}, 1000, 50, {86, 10, 545, 469}},
        {{200, 100, 220, 123}, -1000, -1, {203, 104, 217, 119}},
        {{200, 100, 223, 120}, -1000, -1, {204, 103, 219, 117}},
        // Already no wider than sx(12): shrinking leaves it as it is.
        {{200, 100, 210, 105}, -1, 0, {200, 100, 210, 105}},
    };
    for (const Limit& l : limits) {
        resetPool();
        DrawObject* r = rectangle(l.made.left, l.made.top, l.made.right, l.made.bottom);
        k = l.k;
        const Box b = resizedBox(*r, &k);
        EXPECT_EQ(k, l.fitted);
        EXPECT_TRUE(sameBox(b, l.box)) << show(b);
    }
    // At the area's bottom right corner a grown box is moved in whole.
    resetPool();
    o = rectangle(529, 409, 629, 469);
    k = 1;
    EXPECT_TRUE(sameBox(resizedBox(*o, &k), Box{519, 403, 629, 469}));
    // A damaged record without its proportions grows as its box.
    o->setField(record::width, 0);
    o->setField(record::height, 0);
    k = 1;
    EXPECT_TRUE(sameBox(resizedBox(*o, &k), Box{519, 403, 629, 469}));
    o->setField(record::height, 60);
    k = 1;
    EXPECT_TRUE(sameBox(resizedBox(*o, &k), Box{519, 403, 629, 469}));
    resetPool();
    o = rectangle(200, 200, 300, 260);
    // The proportions stay those the object was made with: a wider box after a resize
    // grows in the same steps.
    o->setBox(100, 100, 400, 160);
    k = 1;
    EXPECT_TRUE(sameBox(resizedBox(*o, &k), Box{95, 97, 405, 163}));
}

// In every mode, shrinking ends at the first box wider than sx(12) and higher than
// sy(12), growing at the last that fits the area; a search over the step counts says where.
TEST_F(FrameMovesTest, ResizeLimitsInEveryMode) {
    for (const int mode : {vga640x480, ega640x350, cga640x200, cga320x200}) {
        open(machineFor(mode));
        const Box a = drawingArea();
        DrawObject* o = rectangle(a.left + 40, a.top + 30, a.left + 110, a.top + 50);
        const int w = o->width(), h = o->height(), step = (scale_x(16) + scale_y(16)) / 2;
        auto size = [&](int k, int* bw, int* bh) {
            *bw = w + 2 * (k * (w * step) / (w + h));
            *bh = h + 2 * (k * (h * step) / (w + h));
        };
        int smallest = 0, largest = 0, bw = 0, bh = 0;
        for (int k = 0; k > -1000; --k) {
            size(k, &bw, &bh);
            if (bw > scale_x(12) && bh > scale_y(12)) smallest = k;
            else break;
        }
        for (int k = 0; k < 1000; ++k) {
            size(k, &bw, &bh);
            if (bw <= a.right - a.left && bh <= a.bottom - a.top) largest = k;
            else break;
        }
        int k = -1000;
        Box b = resizedBox(*o, &k);
        EXPECT_EQ(k, smallest) << mode;
        EXPECT_GT(b.right - b.left, scale_x(12));
        EXPECT_GT(b.bottom - b.top, scale_y(12));
        k = 1000;
        b = resizedBox(*o, &k);
        EXPECT_EQ(k, largest) << mode;
        EXPECT_TRUE(b.left >= a.left && b.right <= a.right && b.top >= a.top && b.bottom <= a.bottom) << show(b);
        size(largest, &bw, &bh);
        EXPECT_EQ(b.right - b.left, bw);
        EXPECT_EQ(b.bottom - b.top, bh);
        closeScreen();
    }
}

TEST_F(FrameMovesTest, TextStepsThroughItsSizes) {
    open();
    DrawObject* t = makeText("Tess", 200, 200);
    ASSERT_LT(textBoxAt(*t, 17).right - textBoxAt(*t, 17).left, 543);
    // Also just to the smallest and the largest size, and one beyond each.
    for (const int k0 : {-1, 2, -100, 100, -7, -8, 10, 11}) {
        int k = k0;
        const Box b = resizedBox(*t, &k);
        const int s = std::clamp(7 + k0, 0, 17);
        EXPECT_EQ(k, s - 7) << k0;
        EXPECT_TRUE(sameBox(b, textBoxAt(*t, s))) << k0 << ": " << show(b);
    }
    // A longer line grows to the largest size that fits the area's width.
    DrawObject* wide = makeText("Tessarix", 200, 100);
    int fits = 7;
    while (fits < 17 && textBoxAt(*wide, fits + 1).right - textBoxAt(*wide, fits + 1).left <= 543) ++fits;
    ASSERT_LT(fits, 17);
    int k = 100;
    Box grown = resizedBox(*wide, &k);
    EXPECT_EQ(k, fits - 7);
    EXPECT_EQ(grown.right - grown.left, textBoxAt(*wide, fits).right - textBoxAt(*wide, fits).left);
    EXPECT_GE(grown.left, 86);
    EXPECT_LE(grown.right, 629);
    // Near the bottom the box may keep half its height below the area: it is moved up
    // only as far as that, and then held to the area.
    t->setBox(t->left(), 455, t->right(), 469);
    Box e = textBoxAt(*t, 12);
    const int half = (e.bottom - e.top) / 2;
    ASSERT_GT(e.bottom - half, 469);
    const int up = e.bottom - half - 469;
    k = 5;
    const Box b = resizedBox(*t, &k);
    EXPECT_EQ(k, 5);
    EXPECT_EQ(b.top, e.top - up);
    EXPECT_EQ(b.bottom, 469);
    EXPECT_GT(e.bottom - up, 469);
}

// A line wider than the area even at the smallest size has no box that fits.
TEST_F(FrameMovesTest, NoSizeFitsIsAnInternalError) {
    open();
    DrawObject* t = makeText(std::string(99, 'W').c_str(), 90, 200, 0);
    ASSERT_GT(textBoxAt(*t, 0).right - textBoxAt(*t, 0).left, 543);
    int k = -1;
    EXPECT_INTERNAL_ERROR(resizedBox(*t, &k), "drawaux", 377);
}

TEST_F(FrameMovesTest, ALineAsWideAsTheAreaIsNotResized) {
    open();
    DrawObject* t = makeText("Tessarix Workshop", 90, 200, 17);
    int w = 0;
    for (const char* p = t->text(); *p; ++p) w += charAdvance(*p, 17, t->textWidth(), t->font());
    ASSERT_GE(w, 543);
    const Box before = t->box();
    script("key Enter\n");  // would confirm a resize
    EXPECT_EQ(resizeWithFrame(t, '-'), 0);
    EXPECT_EQ(t->textSize(), 17);
    EXPECT_TRUE(sameBox(t->box(), before));
    EXPECT_EQ(get_event(nullptr), KEY_ENTER);  // it read nothing
}

// ----- resizing with the keys -------------------------------------------------------------

TEST_F(FrameMovesTest, PlusAndEqualsGrowMinusShrinks) {
    open();
    DrawObject* o = selectedRectangle();
    script("key '+'\nkey '='\nwait 5\n" + snap("grow.png") + "key Enter\n");
    EXPECT_EQ(resizeWithFrame(o, '+'), 0);
    EXPECT_TRUE(sameBox(boxOf(o), Box{185, 191, 315, 269})) << show(boxOf(o));
    EXPECT_EQ(o->pointX(1), 3150);
    EXPECT_EQ(o->pointY(2), 2690);
    EXPECT_EQ(o->width(), 100);  // the proportions stay
    EXPECT_EQ(selectedObject(), o);
    EXPECT_EQ(withoutSelection(), drawnAfresh());
    expectBand(snapshot("grow.png"), 640, Box{185, 191, 315, 269});
    // The minus key starts a shrink and steps it further.
    script("key '-'\nkey '-'\nkey '-'\nkey '+'\nclick 300 300\n");
    EXPECT_EQ(resizeWithFrame(o, '-'), 0);
    // From 130 x 78 with the first proportions: -3 steps of 5 and 3.
    EXPECT_TRUE(sameBox(boxOf(o), Box{200, 200, 300, 260})) << show(boxOf(o));
}

// Only +, = and - step a resize: other keys leave its size.
TEST_F(FrameMovesTest, OtherKeysDoNotStepAResize) {
    open();
    DrawObject* o = selectedRectangle();
    script("key Up\nkey 'a'\nkey Enter\n");
    EXPECT_EQ(resizeWithFrame(o, '+'), 0);
    EXPECT_TRUE(sameBox(boxOf(o), Box{195, 197, 305, 263})) << show(boxOf(o));
}

TEST_F(FrameMovesTest, TextGrowsBySizes) {
    open();
    DrawObject* t = makeText("Tall", 200, 200);
    selectObject(t);
    const Box expected = textBoxAt(*t, 9);
    script("key '+'\nkey Enter\n");
    EXPECT_EQ(resizeWithFrame(t, '='), 0);
    EXPECT_EQ(t->textSize(), 9);
    EXPECT_TRUE(sameBox(boxOf(t), expected));
    // Inside its new box the line is drawn at the new size, nothing of the old one left.
    const std::vector<uint8_t> shown = withoutSelection(), afresh = drawnAfresh();
    int differ = 0;
    for (int y = expected.top; y <= expected.bottom; ++y)
        for (int x = expected.left; x <= expected.right; ++x) differ += shown[y * 640 + x] != afresh[y * 640 + x];
    EXPECT_EQ(differ, 0);
}

TEST_F(FrameMovesTest, EndingsWithoutAResize) {
    expectEndingsKeepTheRectangle(
                                  {
                                      {"key '+'\nwait 5\nkey F1\n", KEY_F1},
                                      {"key '+'\nwait 5\nkey Esc\n", 0},
                                      {"key '+'\nwait 5\nclick 20 70\n", EV_CLICK},
                                      {"key '+'\nkey Up\nwait 5\nkey F7\n", KEY_F7},
                                  },
                                  "", [](DrawObject* o) { return resizeWithFrame(o, '+'); });
}

// ----- in the editor ----------------------------------------------------------------------

std::string at(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

TEST_F(FrameMovesTest, TheEditorRunsTheCodeThatEndedAMove) {
    bootMachine();
    const std::string rectangleTool = "click 62 42\n", selectTool = "click 62 182\n";
    // Two rectangles; "+" with nothing selected does nothing. The back one selected, F3,
    // and F1 during the move: it comes to the front where it was. Then the right button
    // moves it, and "-" shrinks it by two steps.
    script(rectangleTool + at(100, 100) + at(200, 160) + at(150, 130) + at(250, 190) + "key '+'\n" +
           selectTool + at(110, 110) + "key F3\nmouse 400 400\nwait 5\nkey F1\n" + "rclick\n" + at(400, 300) +
           "key '-'\nkey '-'\nkey Enter\n" + "key Esc\nkey Down\nkey Enter\ntype \"D:\\\\MOVES\"\nkey Enter\n" +
           "key Esc\nkey End\nkey Enter\n");
    EXPECT_EQ(runEditor(0), 1);
    const std::string file = dir.read("MOVES.QMX");
    ASSERT_EQ(file.size(), 31u + 2 * 196 + 2);
    auto word = [&](std::size_t offset) {
        return static_cast<int16_t>(get_le16(file.data() + offset));
    };
    // Back to front: the second rectangle, then the first, moved to (350, 270) and shrunk
    // by 2 steps (100 x 60: 5 and 3 a side).
    EXPECT_EQ(word(31 + 14), 150);
    const std::size_t first = 31 + 196;
    EXPECT_EQ(word(first + 14), 350 + 10);
    EXPECT_EQ(word(first + 16), 270 + 6);
    EXPECT_EQ(word(first + 18), 450 - 10);
    EXPECT_EQ(word(first + 20), 330 - 6);
    EXPECT_EQ(word(first + 22), 100);  // width as made
}

}  // namespace
