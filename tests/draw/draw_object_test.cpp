// Drawing objects on the screen: made from marker points, drawn in their level passes,
// redrawn region by region with the growing rectangle, erased and found.
#include <gtest/gtest.h>

#include "draw/screen/blink.h"
#include "draw/screen/colour_box.h"
#include "draw/object_edits.h"
#include "draw/screen/object_drawing.h"
#include "tests/draw/editor_fixture.h"

namespace {

class DrawObjectTest : public EditorTest {};

TEST_F(DrawObjectTest, EllipseFillsItsBoxInItsColour) {
    open();
    DrawObject* o = ellipse(200, 100, 300, 160, 3);
    ASSERT_NE(o, nullptr);
    const int c = colourOfCell(3);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(o->kind(), kind_ellipse);
    EXPECT_EQ(o->size(), 32);
    EXPECT_EQ(o->colour(), c);
    EXPECT_EQ(o->left(), 200);
    EXPECT_EQ(o->bottom(), 160);
    EXPECT_EQ(o->width(), 100);
    EXPECT_EQ(o->height(), 60);
    EXPECT_EQ(o->levels(), 1);
    // Centre (250, 130), radii 250 - 201 = 49 and 130 - 101 = 29.
    EXPECT_EQ(pixel(250, 130), c);
    EXPECT_EQ(pixel(201, 130), c);
    EXPECT_EQ(pixel(200, 130), 0);
    EXPECT_EQ(pixel(299, 130), c);
    EXPECT_EQ(pixel(300, 130), 0);
    EXPECT_EQ(pixel(250, 101), c);
    EXPECT_EQ(pixel(250, 100), 0);
    EXPECT_EQ(pixel(250, 159), c);
    EXPECT_EQ(pixel(250, 160), 0);
    EXPECT_EQ(pixel(203, 103), 0);  // a corner of the box lies outside the ellipse
    EXPECT_EQ(editor.modified, 1);
}

TEST_F(DrawObjectTest, PolygonVerticesInTenths) {
    open();
    DrawObject* o = rectangle(100, 120, 180, 200, 2);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->pointCount(), 5);
    EXPECT_EQ(o->size(), 52);
    EXPECT_EQ(o->pointX(1), 1800);
    EXPECT_EQ(o->pointY(2), 2000);
    EXPECT_EQ(o->pointX(4), o->pointX(0));
    EXPECT_EQ(pixel(100, 120), colourOfCell(2));
    EXPECT_EQ(pixel(180, 200), colourOfCell(2));
    EXPECT_EQ(pixel(181, 200), 0);
}

TEST_F(DrawObjectTest, PointsOnOneLineMakeNothingAndSayNothing) {
    open();
    const int shown = messagesDuring([&] {
        EXPECT_EQ(ellipse(200, 100, 200, 300), nullptr);
        EXPECT_EQ(ellipse(200, 100, 300, 100), nullptr);
        EXPECT_EQ(make(kind_polygon, {{100, 100}, {100, 200}, {100, 150}}), nullptr);
    });
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(markerCount(), 0);
}

// An object's passes, each in its own colour over the last: with the flat shapes of the
// passes the last colour drawn shows.
TEST_F(DrawObjectTest, PassesAndTheirColours) {
    open();
    struct Case {
        int effect, levels, colour, shown;
    };
    const Case cases[] = {
        {effect_none, 1, 5, 5},
        {effect_pyramid, 3, 5, 7},
        {effect_pyramid, -3, 0, 14},  // 0, -1, -2: wraps to N - 2
        {effect_donut, 3, 5, 5},      // 5, 6, 7, 6, 5: the last pass fills the hole
        {effect_donut, -2, 1, 1},
    };
    for (const Case& c : cases) {
        DrawObject* o = rectangle(200, 200, 260, 260);
        ASSERT_NE(o, nullptr);
        o->setColour(c.colour);
        o->setField(record::effect, c.effect);
        o->setField(record::levels, c.levels);
        drawObject(o, 0);
        EXPECT_EQ(pixel(230, 230), c.shown) << c.effect << " " << c.levels;
    }
}

TEST_F(DrawObjectTest, AnEffectWithoutTransformIsAnInternalError) {
    open();
    DrawObject* o = ellipse(200, 200, 260, 260);
    o->setField(record::effect, effect_star);
    EXPECT_INTERNAL_ERROR(drawObject(o, 0), "objects", 226);
    o->setField(record::effect, 6);
    EXPECT_INTERNAL_ERROR(drawObject(o, 0), "objects", 226);
    o->setField(record::effect, 0);
    o->setKind(3);
    EXPECT_INTERNAL_ERROR(drawObject(o, 0), "objects", 215);
}

TEST_F(DrawObjectTest, RedrawSkipsAnIntactFrontObjectUnlessForced) {
    open();
    rectangle(200, 200, 260, 260, 4);
    set_fill_color(0);
    gfx::bar(200, 200, 260, 260);
    redrawRegion(210, 210, 220, 220, 0);
    EXPECT_EQ(pixel(230, 230), 0);
    redrawRegion(210, 210, 220, 220, 1);
    EXPECT_EQ(pixel(230, 230), colourOfCell(4));
}

TEST_F(DrawObjectTest, RedrawGrowsOverWhatItPaints) {
    open();
    // Back to front: a wide rectangle, a small one over its right end, and one in
    // front that only the grown rectangle meets.
    rectangle(100, 100, 400, 150, 1);
    rectangle(350, 120, 380, 300, 2);
    rectangle(360, 250, 500, 280, 4);
    const std::vector<uint8_t> before = screenPixels();
    // The damage touches only the back rectangle's left end; drawing it whole covers the
    // middle one, whose redraw then covers the front one.
    set_fill_color(0);
    gfx::bar(100, 100, 120, 150);
    gfx::bar(350, 120, 380, 150);
    redrawRegion(100, 100, 120, 150, 1);
    EXPECT_EQ(screenPixels(), before);
}

TEST_F(DrawObjectTest, FindingAndErasing) {
    open();
    DrawObject* back = rectangle(100, 100, 200, 200, 1);
    DrawObject* front = rectangle(150, 150, 250, 250, 4);
    EXPECT_EQ(objectAt(175, 175), front);
    EXPECT_EQ(objectAt(120, 120), back);
    EXPECT_EQ(objectAt(250, 250), front);  // the right and bottom edges count
    EXPECT_EQ(objectAt(200, 120), back);
    EXPECT_EQ(objectAt(251, 250), nullptr);
    EXPECT_EQ(objectCount(), 2);
    eraseObject(front, 1);
    EXPECT_EQ(pixel(175, 175), colourOfCell(1));
    EXPECT_EQ(pixel(230, 230), 0);
    EXPECT_FALSE(front->hidden());
    eraseObject(back, 0);
    EXPECT_EQ(pixel(120, 120), 0);
}

TEST_F(DrawObjectTest, ErasingAnObjectBehindRedrawsTheOneInFront) {
    open();
    DrawObject* back = rectangle(100, 100, 200, 200, 1);
    rectangle(150, 150, 250, 250, 4);
    eraseObject(back, 1);
    EXPECT_EQ(pixel(120, 120), 0);
    EXPECT_EQ(pixel(175, 175), colourOfCell(4));  // nothing behind it, yet it is drawn
    EXPECT_EQ(objectCount(), 2);
}

TEST_F(DrawObjectTest, SelectingAndDeselectingLeavesThePicture) {
    open();
    DrawObject* o = rectangle(100, 100, 200, 200, 1);
    rectangle(150, 150, 250, 250, 4);
    const std::vector<uint8_t> before = screenPixels();
    const int pointerHidden = mouse_hide_count();
    selectObject(o);
    EXPECT_NE(screenPixels(), before);
    EXPECT_EQ(pixel(100, 100), 15);  // the dotted frame starts with a dot
    EXPECT_EQ(pixel(102, 100), 0);   // and has colour 0 between its dots
    EXPECT_TRUE(blinkOn());
    selectObject(nullptr);
    EXPECT_EQ(screenPixels(), before);
    EXPECT_FALSE(blinkOn());
    // Taking the frame off for an operation deselects; only the selected one has it.
    selectObject(o);
    EXPECT_EQ(releaseFrame(o), 1);
    EXPECT_EQ(selectedObject(), nullptr);
    EXPECT_EQ(screenPixels(), before);
    EXPECT_EQ(mouse_hide_count(), pointerHidden);
    EXPECT_INTERNAL_ERROR(releaseFrame(o), "select", 214);
    // A drawing started afresh forgets the selection and stops the blink.
    selectObject(o);
    forgetSelection();
    EXPECT_EQ(selectedObject(), nullptr);
    EXPECT_FALSE(blinkOn());
}

TEST_F(DrawObjectTest, TheCaretBlinksAndLeavesNoTrace) {
    open();
    rectangle(100, 100, 200, 200, 1);
    const std::vector<uint8_t> before = screenPixels();
    startCaret(150, 150, 20);
    EXPECT_TRUE(caretActive());
    EXPECT_EQ(pixel(150, 150), 15);
    EXPECT_EQ(pixel(150, 140), 15);  // 20 high about y: 140 .. 159
    EXPECT_EQ(pixel(150, 159), 15);
    EXPECT_EQ(pixel(150, 160), colourOfCell(1));
    EXPECT_EQ(pixel(151, 150), 0);
    EXPECT_INTERNAL_ERROR(startCaret(10, 10, 5), "cursor", 287);
    moveCaret(170, 150);
    EXPECT_EQ(pixel(150, 150), colourOfCell(1));
    EXPECT_EQ(pixel(170, 150), 15);
    // The blink takes it off and puts it back every 12 ticks.
    setBlink(true);
    script("wait 14\nwait 14\nkey Enter\n");
    int flips = 0, last = pixel(170, 150);
    for (int i = 0; i < 40 && flips < 2; ++i) {
        editorIdle();
        host::wait_for_time();
        if (pixel(170, 150) != last) ++flips, last = pixel(170, 150);
    }
    EXPECT_EQ(flips, 2);
    setBlink(false);
    stopCaret();
    EXPECT_FALSE(caretActive());
    EXPECT_EQ(screenPixels(), before);
}

}  // namespace
