// The selection frame: drawn over the box's edges, which are saved, and taken off by
// putting them back, so that the picture is exactly as before; without memory for the
// edges it is taken off by redrawing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw/model/text_shapes.h"
#include "draw/screen/object_drawing.h"
#include "tests/draw/all_memory_taken.h"
#include "tests/draw/editor_fixture.h"

namespace {

class SelectionTest : public EditorTest {
protected:
    DrawObject* withEffect(DrawObject* o, int effect, int levels) {
        o->setField(record::effect, effect);
        o->setField(record::levels, levels);
        o->setField(record::direction, 2);
        drawObject(o, 0);
        return o;
    }
    // The drawing drawn afresh, as every redraw draws it.
    void settle() {
        const Box& a = drawingArea();
        set_fill_color(0);
        gfx::bar(a.left, a.top, a.right, a.bottom);
        redrawRegion(a.left, a.top, a.right, a.bottom, 1);
    }
    // The frame through the box's corners: every edge has the highest colour and colour
    // 0 (the solid line under the dots), starting with a dot at the top left.
    void expectFrame(const DrawObject* o) {
        const int top = ui_white();
        EXPECT_EQ(pixel(o->left(), o->top()), top);
        for (int x = o->left(); x + 3 < o->right(); x += 4) {
            EXPECT_EQ(pixel(x, o->top()), top) << x;
            EXPECT_EQ(pixel(x + 2, o->top()), 0) << x;
        }
        bool sides[4][2] = {};
        for (int x = o->left(); x <= o->right(); ++x) {
            sides[0][pixel(x, o->bottom()) == top] = true;
            sides[1][pixel(x, o->top()) == top] = true;
        }
        for (int y = o->top(); y <= o->bottom(); ++y) {
            sides[2][pixel(o->left(), y) == top] = true;
            sides[3][pixel(o->right(), y) == top] = true;
        }
        for (auto& side : sides) EXPECT_TRUE(side[0] && side[1]);
        for (int x = o->left(); x <= o->right(); ++x) {
            const int p = pixel(x, o->bottom());
            EXPECT_TRUE(p == 0 || p == top) << x;
        }
    }
};

// In every mode, for every kind of object and one that fills the whole drawing area.
TEST_F(SelectionTest, SelectingAndDeselectingLeavesTheScreenExact) {
    for (const int mode : {vga640x480, ega640x350, cga640x200, cga320x200}) {
        open(machineFor(mode));
        const Box a = drawingArea();
        const int w = a.right - a.left, h = a.bottom - a.top;
        DrawObject* whole = rectangle(a.left, a.top, a.right, a.bottom, 1);
        DrawObject* dome = withEffect(ellipse(a.left + w / 10, a.top + h / 10, a.left + w / 2, a.top + h / 2, 2), effect_dome, 6);
        DrawObject* star = withEffect(make(kind_polygon, {{a.left + w / 3, a.top + h / 3},
                                                          {a.right - 5, a.top + h / 2},
                                                          {a.left + w / 2, a.bottom - 3},
                                                          {a.left + w / 3, a.top + h / 3}},
                                           0),
                                      effect_star, -5);
        std::strcpy(textEntryBuffer, "Edges");
        DrawObject* text = make(kind_text, {{a.left + w / 2, a.top + 4}, {a.left + w / 2 + 40, a.top + 30}});
        ASSERT_NE(text, nullptr);
        textExtent(text);
        settle();
        const std::vector<uint8_t> before = screenPixels();
        for (DrawObject* o : {whole, dome, star, text}) {
            selectObject(o);
            EXPECT_EQ(selectedObject(), o);
            expectFrame(o);
            selectObject(nullptr);
            EXPECT_EQ(screenPixels(), before) << mode;
        }
        // From one object to the next, then to none.
        selectObject(dome);
        selectObject(star);
        expectFrame(star);
        selectObject(text);
        selectObject(nullptr);
        EXPECT_EQ(screenPixels(), before) << mode;
        closeScreen();
    }
}

TEST_F(SelectionTest, WithoutMemoryForTheEdgesTheFrameIsRedrawnAway) {
    open();
    // The ellipse's frame lies on black at its box's corners: only painting it over in
    // colour 0 takes it off there.
    DrawObject* back = ellipse(100, 100, 300, 300, 1);
    DrawObject* front = withEffect(rectangle(200, 150, 400, 350, 3), effect_pyramid, 4);
    DrawObject* alone = rectangle(450, 50, 550, 120, 5);
    settle();
    const std::vector<uint8_t> before = screenPixels();
    const uint32_t freeMemory = heap::free_above_top();
    const int hidden = cursorHideCount(), pointerHidden = mouse_hide_count();
    {
        AllMemoryTaken none;
        selectObject(back);
        expectFrame(back);
        // Its frame cannot be taken off by the edges, so an operation keeps it selected.
        EXPECT_EQ(releaseFrame(back), 0);
        EXPECT_EQ(selectedObject(), back);
        selectObject(nullptr);
        EXPECT_EQ(selectedObject(), nullptr);
        EXPECT_EQ(screenPixels(), before);
        // The front-most object alone: the redraw must draw it although nothing behind it
        // was drawn.
        selectObject(alone);
        selectObject(nullptr);
        EXPECT_EQ(screenPixels(), before);
        EXPECT_EQ(cursorHideCount(), hidden);
        EXPECT_EQ(mouse_hide_count(), pointerHidden);
        selectObject(back);
    }
    // With memory again: the next selection, in front of the old one and meeting its box,
    // saves its own edges as the picture has them (not with a frame drawn by the redraw
    // that takes the old frame off).
    selectObject(front);
    expectFrame(front);
    EXPECT_EQ(releaseFrame(front), 1);
    EXPECT_EQ(screenPixels(), before);
    EXPECT_EQ(heap::free_above_top(), freeMemory);
    // A drawing started afresh gives the saved edges back too.
    selectObject(front);
    EXPECT_LT(heap::free_above_top(), freeMemory);
    forgetSelection();
    EXPECT_EQ(heap::free_above_top(), freeMemory);
}

}  // namespace
