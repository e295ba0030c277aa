// The object pool's capacity and bump allocation, the chain, and the operations that
// change objects: front, back, clone, move, resize, delete, recolour.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "draw/screen/colour_box.h"
#include "draw/object_edits.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/text_objects.h"
#include "tests/draw/editor_fixture.h"

namespace {

// Checks how the object pool is sized and filled, and how edits to the objects in it show in the
// chain, the bytes used and the screen. Objects are taken from the pool one after another and
// linked into a chain whose first object is the back of the drawing and whose last is the front.
// Most tests open a screen, make objects, select one, edit it, then read back its fields and some
// pixels. The long table of cases goes further and compares the edited screen with the same chain
// drawn again on black. Tests that look at editor.modified set it to 0 after making their objects.
TEST(PoolSize, FromTheFreeMemory) {
    const uint32_t f = font_data_bytes;
    // The font data and a further 2400 bytes are set aside first. What is left must be at least
    // 4096 bytes (6496 - 2400); one byte less gives no pool at all.
    EXPECT_EQ(poolBlockSizeFor(f + 6495), 0u);
    EXPECT_EQ(poolBlockSizeFor(f + 6496), 6496u - 2400u);
    // From there the block grows byte for byte with the free memory until it stops at 32768,
    // however much more there is.
    EXPECT_EQ(poolBlockSizeFor(f + 2400 + 32767), 32767u);
    EXPECT_EQ(poolBlockSizeFor(f + 2400 + 32768), 32768u);
    EXPECT_EQ(poolBlockSizeFor(600000), 32768u);
    // The bytes objects may fill end 328 short of the largest block.
    EXPECT_EQ(pool_capacity_limit, 32440u);
}

class ObjectPoolTest : public EditorTest {};

TEST_F(ObjectPoolTest, HoldsAtMost32440BytesAndRefusesTheNext) {
    open();
    EXPECT_EQ(poolCapacity(), 32440u);
    // 165 polygons of 41 vertices (196 bytes), one of 9 (68 bytes) and an ellipse fill
    // the pool to its last byte.
    for (int i = 0; i < 165; ++i) {
        std::initializer_list<std::pair<int, int>> none{};
        (void)none;
        // Forty different points, then the first one again to close the polygon: 41 vertices. A
        // polygon takes 32 bytes and 4 for each vertex, so 32 + 41 * 4 = 196.
        for (int k = 0; k < 40; ++k) addMarker(100 + k * 5, 100 + (k % 7) * 10, 0, 0);
        addMarker(100, 100, 0, 0);
        ASSERT_EQ(createObject(kind_polygon, 1), 1) << i;
    }
    ASSERT_NE(make(kind_polygon, {{100, 100}, {120, 100}, {130, 110}, {130, 130}, {120, 140}, {100, 140}, {90, 130},
                                  {90, 110}, {100, 100}}),
              nullptr);
    // 165 * 196 + 68 = 32408 bytes are used, and 32440 - 32408 leaves 32, just what an ellipse
    // takes, having no vertices.
    EXPECT_EQ(poolFreeBytes(), 32u);
    ASSERT_NE(ellipse(300, 300, 350, 350), nullptr);
    EXPECT_EQ(poolFreeBytes(), 0u);
    const int count = objectCount();
    EXPECT_EQ(count, 167);
    // The 32441st byte: message 0, and every object is kept.
    EXPECT_TRUE(showsMessage(0, [&] { EXPECT_EQ(ellipse(400, 300, 450, 350), nullptr); }));
    EXPECT_EQ(objectCount(), count);
    // The refused ellipse must not leave its points behind, or the next shape would start with
    // them.
    EXPECT_EQ(markerCount(), 0);
    // A clone finds no room either.
    EXPECT_TRUE(showsMessage(0, [&] { cloneObject(lastObject(), 10, 10); }));
    EXPECT_EQ(objectCount(), count);
}

TEST_F(ObjectPoolTest, DeletedBytesAreNotReusedUntilTheDrawingStartsAfresh) {
    open();
    DrawObject* a = rectangle(100, 100, 200, 200, 1);
    rectangle(300, 300, 400, 400, 2);
    const uint32_t used = poolUsedBytes();
    // Two rectangles of five vertices, the closing one included: 2 * (32 + 5 * 4).
    EXPECT_EQ(used, 104u);
    selectObject(a);
    deleteObject(a);
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(selectedObject(), nullptr);
    EXPECT_EQ(pixel(150, 150), 0);
    EXPECT_EQ(poolUsedBytes(), used);
    // With the first rectangle gone, firstObject() is the second one. Its copy goes 150 up, to
    // 150..250, well inside the area.
    cloneObject(firstObject(), 0, -150);
    // The copy has the same size as the deleted rectangle, yet its 52 bytes come on top of the
    // 104: the hole is not filled.
    EXPECT_EQ(poolUsedBytes(), used + 52);
    EXPECT_EQ(objectCount(), 2);
    // Starting afresh winds the pool back and empties the chain with it, so pointers to earlier
    // objects must not be used after this.
    resetPool();
    EXPECT_EQ(poolUsedBytes(), 0u);
    EXPECT_EQ(poolFreeBytes(), poolCapacity());
    EXPECT_EQ(firstObject(), nullptr);
    EXPECT_EQ(lastObject(), nullptr);
}

TEST_F(ObjectPoolTest, ChainOrderAndTextCount) {
    open();
    DrawObject* a = rectangle(100, 100, 150, 150);
    DrawObject* b = rectangle(200, 100, 250, 150);
    DrawObject* c = ellipse(300, 100, 350, 150);
    // Walks the chain from both ends and compares the two, so that a wrong backward link is
    // noticed even when the forward order is right.
    auto order = [] {
        std::vector<DrawObject*> v;
        for (DrawObject* o = firstObject(); o; o = nextObject(o)) v.push_back(o);
        std::vector<DrawObject*> back;
        for (DrawObject* o = lastObject(); o; o = previousObject(o)) back.insert(back.begin(), o);
        EXPECT_EQ(v, back);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<DrawObject*>{a, b, c}));
    // Unlinking is tried at each position: here in the middle, below at the end (c), at the front
    // (b and a), and last on the only object left.
    unlinkObject(b);
    EXPECT_EQ(order(), (std::vector<DrawObject*>{a, c}));
    linkFirst(b);
    EXPECT_EQ(order(), (std::vector<DrawObject*>{b, a, c}));
    unlinkObject(c);
    linkLast(c);
    unlinkObject(b);
    unlinkObject(a);
    EXPECT_EQ(order(), (std::vector<DrawObject*>{c}));
    unlinkObject(c);
    EXPECT_EQ(firstObject(), nullptr);
    EXPECT_EQ(textObjectCount(), 0);
    // The text of a new text object is taken from this buffer, so it has to be filled before
    // make().
    std::strcpy(textEntryBuffer, "Hi");
    DrawObject* t = make(kind_text, {{100, 300}, {140, 330}});
    ASSERT_NE(t, nullptr);
    // A text object takes 39 bytes and one for each character.
    EXPECT_EQ(t->size(), 39 + 2);
    EXPECT_EQ(std::string(t->text()), "Hi");
    EXPECT_EQ(textObjectCount(), 1);
    // The count follows the chain: unlinking alone lowers it, without a deletion.
    unlinkObject(t);
    EXPECT_EQ(textObjectCount(), 0);
}

TEST_F(ObjectPoolTest, FrontAndBack) {
    open();
    DrawObject* a = rectangle(100, 100, 200, 200, 1);
    DrawObject* b = rectangle(150, 150, 250, 250, 4);
    editor.modified = 0;
    selectObject(a);
    bringToFront(a);
    EXPECT_EQ(lastObject(), a);
    EXPECT_EQ(selectedObject(), a);
    // (175, 175) lies in both rectangles, so its colour tells which of them was drawn last.
    EXPECT_EQ(pixel(175, 175), colourOfCell(1));
    EXPECT_EQ(editor.modified, 1);
    sendToBack(a);
    EXPECT_EQ(firstObject(), a);
    EXPECT_EQ(pixel(175, 175), colourOfCell(4));
    // Already at the back: nothing happens.
    editor.modified = 0;
    sendToBack(a);
    EXPECT_EQ(editor.modified, 0);
    // b became the last object when a went to the back, so bringing it to the front has nothing to
    // do either.
    selectObject(b);
    bringToFront(b);
    EXPECT_EQ(editor.modified, 0);
}

TEST_F(ObjectPoolTest, ClonesMoveByTheirSizeUnlessTheAreaEnds) {
    open();
    DrawObject* a = rectangle(100, 100, 150, 130, 2);
    selectObject(a);
    // The offset is the width in pixels, both edges counted: 150 - 100 + 1 = 51. The copy starts
    // at 151, right beside the original.
    cloneObject(a, a->right() - a->left() + 1, 0);
    DrawObject* copy = lastObject();
    ASSERT_NE(copy, a);
    EXPECT_EQ(copy->left(), 151);
    EXPECT_EQ(copy->right(), 201);
    // Vertices are kept in tenths of a pixel: 151 becomes 1510.
    EXPECT_EQ(copy->pointX(0), 1510);
    EXPECT_EQ(selectedObject(), copy);
    EXPECT_EQ(pixel(190, 110), colourOfCell(2));
    // Touching the right edge of the area: the copy lands on the original.
    DrawObject* edge = rectangle(579, 300, 629, 340, 3);
    selectObject(edge);
    cloneObject(edge, edge->right() - edge->left() + 1, 0);
    EXPECT_EQ(lastObject()->left(), 579);
    EXPECT_EQ(lastObject()->right(), 629);
    // Downwards near the bottom edge: as far as the area allows.
    DrawObject* low = rectangle(300, 440, 340, 460, 3);
    selectObject(low);
    // The offset is 21, which would put the bottom at 481. The area ends at 469, so the copy moves
    // only 9 down, from 440 to 449.
    cloneObject(low, 0, low->bottom() - low->top() + 1);
    EXPECT_EQ(lastObject()->top(), 449);
    EXPECT_EQ(lastObject()->bottom(), 469);
}

TEST_F(ObjectPoolTest, MoveAndResizeKeepVerticesInTheBox) {
    open();
    DrawObject* a = rectangle(100, 100, 200, 150, 2);
    selectObject(a);
    // The two numbers are the new left and top, not a distance. The size stays, so the box becomes
    // 300..400 by 200..250.
    moveObject(a, 300, 200);
    EXPECT_EQ(a->left(), 300);
    EXPECT_EQ(a->bottom(), 250);
    EXPECT_EQ(a->pointX(2), 4000);
    EXPECT_EQ(pixel(150, 120), 0);
    EXPECT_EQ(pixel(350, 220), colourOfCell(2));
    EXPECT_EQ(selectedObject(), a);
    // Beyond the area's corner it stops at the edges.
    moveObject(a, 600, 460);
    // The box is held back whole, not cut: 101 pixels wide and 51 high, it ends at 529..629 by
    // 419..469.
    EXPECT_EQ(a->right(), 629);
    EXPECT_EQ(a->bottom(), 469);
    // The numbers are left, top, right and bottom. The vertices are scaled with the box, so the
    // top right corner goes to x 300 and the lower corners to y 200.
    resizeObject(a, 100, 100, 300, 200);
    EXPECT_EQ(a->left(), 100);
    EXPECT_EQ(a->right(), 300);
    EXPECT_EQ(a->pointX(1), 3000);
    EXPECT_EQ(a->pointY(2), 2000);
    EXPECT_EQ(a->width(), 100);  // the proportions when it was made
    EXPECT_EQ(a->height(), 50);
    // Edges given the wrong way round mirror the vertices into the ordered box.
    resizeObject(a, 300, 100, 100, 200);
    EXPECT_EQ(a->left(), 100);
    // The first vertex was on the left edge, and left was given as 300, so it now lies on the
    // right; the second has changed over the other way.
    EXPECT_EQ(a->pointX(0), 3000);
    EXPECT_EQ(a->pointX(1), 1000);
}

TEST_F(ObjectPoolTest, RecolourAndTheHalfToneForText) {
    open();
    DrawObject* a = rectangle(100, 100, 200, 150, 2);
    selectObject(a);
    // The argument is a cell of the colour box, while the object stores the colour which that cell
    // holds.
    recolourObject(a, 5);
    EXPECT_EQ(a->colour(), colourOfCell(5));
    EXPECT_EQ(pixel(150, 120), colourOfCell(5));
    EXPECT_EQ(pixel(100, 100), 15);  // selected again, with its frame
}

TEST_F(ObjectPoolTest, TextMayTakeColourTwoWithSixteenColours) {
    open();
    std::strcpy(textEntryBuffer, "A");
    DrawObject* t = make(kind_text, {{100, 50}, {130, 80}}, 0);
    ASSERT_NE(t, nullptr);
    selectObject(t);
    // Looks for the cell that holds colour 2. The search ends only at a match, so the colour must
    // be in the box.
    int cell = 0;
    while (colourOfCell(cell) != 2) ++cell;
    // With sixteen colours, 2 is a colour like the others. On the two-colour screen it is the
    // half-tone, which TwoColourTest below expects to be refused for text.
    EXPECT_EQ(messagesDuring([&] { recolourObject(t, cell); }), 0);
    EXPECT_EQ(t->colour(), 2);
}

// Every edit of a selected object, the selection then taken off: the screen is the
// drawing drawn afresh, the edit counts as a change, and the cursor and the pointer are
// shown again as often as they were hidden.
TEST_F(ObjectPoolTest, EditsLeaveTheScreenAsTheDrawingDrawnAfresh) {
    struct Case {
        const char* what;
        int mode;
        // Makes the drawing, selects an object and edits it after marking the drawing
        // saved; false when the edit went wrong.
        std::function<bool()> edit;
    };
    // Turns a colour into its cell, since recolourObject takes cells but the cases are written in
    // colours. The colour has to exist in the mode that is open.
    const auto cellOf = [](int colour) {
        int cell = 0;
        while (colourOfCell(cell) != colour) ++cell;
        return cell;
    };
    const Case cases[] = {
        {"moved off the one behind", vga640x480,
         [this, cellOf] {
             rectangle(100, 100, 250, 200, 2);
             // Overlaps the rectangle in 200..250 by 150..200, so moving it away has to bring back
             // the part it covered.
             DrawObject* front = ellipse(200, 150, 320, 260, 5);
             selectObject(front);
             // Making the objects may itself count as a change. Cleared here, the flag shows at
             // the end of the case whether the edit set it.
             editor.modified = 0;
             moveObject(front, 400, 300);
             return front->left() == 400 && front->top() == 300;
         }},
        {"moved straight down", vga640x480,
         [this, cellOf] {
             DrawObject* a = rectangle(100, 100, 200, 150, 2);
             selectObject(a);
             editor.modified = 0;
             moveObject(a, 100, 250);
             return a->left() == 100 && a->top() == 250 && a->bottom() == 300;
         }},
        {"moved straight across", vga640x480,
         [this, cellOf] {
             DrawObject* a = rectangle(100, 100, 200, 150, 2);
             selectObject(a);
             editor.modified = 0;
             moveObject(a, 300, 100);
             return a->left() == 300 && a->top() == 100;
         }},
        {"brought to the front", vga640x480,
         [this, cellOf] {
             DrawObject* back = rectangle(100, 100, 250, 200, 2);
             rectangle(200, 150, 320, 260, 5);
             selectObject(back);
             editor.modified = 0;
             bringToFront(back);
             return lastObject() == back;
         }},
        {"sent to the back", vga640x480,
         [this, cellOf] {
             rectangle(100, 100, 250, 200, 2);
             DrawObject* front = rectangle(200, 150, 320, 260, 5);
             selectObject(front);
             editor.modified = 0;
             sendToBack(front);
             return firstObject() == front;
         }},
        {"cloned to the right", vga640x480,
         [this, cellOf] {
             DrawObject* a = rectangle(100, 100, 200, 150, 2);
             selectObject(a);
             editor.modified = 0;
             // The copy begins in the column next to the original's right edge, where the
             // selection frame was drawn, so a leftover of the frame would show there.
             cloneObject(a, a->right() - a->left() + 1, 0);
             return objectCount() == 2 && lastObject()->left() == 201;
         }},
        {"recoloured", vga640x480,
         [this, cellOf] {
             DrawObject* a = ellipse(100, 100, 250, 200, 2);
             selectObject(a);
             editor.modified = 0;
             recolourObject(a, cellOf(9));
             return a->colour() == 9;
         }},
        {"a polygon recoloured", vga640x480,
         [this, cellOf] {
             DrawObject* a = make(kind_polygon, {{100, 100}, {300, 150}, {150, 300}, {100, 100}}, 2);
             selectObject(a);
             editor.modified = 0;
             recolourObject(a, cellOf(12));
             return a->colour() == 12;
         }},
        // The half-tone has no outline: the old solid one must go.
        {"a polygon recoloured to the half-tone", cga640x200,
         [this, cellOf] {
             DrawObject* a = make(kind_polygon, {{100, 40}, {300, 60}, {150, 150}, {100, 40}}, cellOf(1));
             selectObject(a);
             editor.modified = 0;
             recolourObject(a, cellOf(2));
             return a->colour() == 2;
         }},
        // The last object drawn in the half-tone leaves the line style without a line:
        // the old outline is erased in a solid line all the same.
        {"a polygon recoloured to the half-tone after one drawn in it", cga640x200,
         [this, cellOf] {
             DrawObject* a = make(kind_polygon, {{100, 40}, {300, 60}, {150, 150}, {100, 40}}, cellOf(1));
             // Lies clear of the first polygon. It is there only for the state its drawing leaves
             // behind, and so must be made after the first.
             make(kind_polygon, {{400, 40}, {500, 60}, {450, 150}, {400, 40}}, cellOf(2));
             selectObject(a);
             editor.modified = 0;
             recolourObject(a, cellOf(2));
             return a->colour() == 2;
         }},
    };
    for (const Case& c : cases) {
        open(machineFor(c.mode));
        // Taken after opening and before the edit, since only the difference matters: each hiding
        // within the edit needs its own showing.
        const int hidden = cursorHideCount(), pointerHidden = mouse_hide_count();
        EXPECT_TRUE(c.edit()) << c.what;
        // The edited object stays selected, its frame drawn.
        const DrawObject* selected = selectedObject();
        ASSERT_NE(selected, nullptr) << c.what;
        EXPECT_EQ(pixel(selected->left(), selected->top()), ui_white()) << c.what;
        EXPECT_EQ(editor.modified, 1) << c.what;
        EXPECT_EQ(cursorHideCount(), hidden) << c.what;
        EXPECT_EQ(mouse_hide_count(), pointerHidden) << c.what;
        // The frame is no part of the drawing and has to be off before the screen is kept for
        // comparison.
        selectObject(nullptr);
        const std::vector<uint8_t> shown = screenPixels();
        const Box& a = drawingArea();
        set_fill_color(0);
        // Only the drawing area is cleared. What lies outside it stays on the screen for both
        // pictures, so the comparison speaks for the area alone.
        gfx::bar(a.left, a.top, a.right, a.bottom);
        // First to last is back to front, so later objects cover earlier ones as they do in the
        // editor.
        for (DrawObject* o = firstObject(); o; o = nextObject(o)) drawObject(o, 0);
        EXPECT_TRUE(screenPixels() == shown) << c.what;
        closeScreen();
    }
}

class TwoColourTest : public EditorTest {};

TEST_F(TwoColourTest, TextRefusesTheHalfTone) {
    open(machineFor(cga640x200));
    std::strcpy(textEntryBuffer, "A");
    DrawObject* t = make(kind_text, {{100, 50}, {130, 80}}, 0);
    ASSERT_NE(t, nullptr);
    selectObject(t);
    // Message 16 is the refusal, and the text keeps the colour it had.
    EXPECT_TRUE(showsMessage(16, [&] { recolourObject(t, 2); }));
    EXPECT_EQ(t->colour(), 1);
    DrawObject* r = rectangle(200, 50, 260, 90, 0);
    selectObject(r);
    // The same cell is accepted for a rectangle: the refusal depends on the kind of object, not on
    // the colour alone.
    recolourObject(r, 2);
    EXPECT_EQ(r->colour(), 2);
    // The half-tone is a checkerboard without outline.
    EXPECT_NE(pixel(230, 70), pixel(231, 70));
}

}  // namespace
