// The 3D effects: the level transforms and the passes they give, drawn on the screen and
// compared with the passes the test computes itself, and the F7 command around its window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "draw/drawing_dialogs.h"
#include "draw/model/effects_3d.h"
#include "draw/model/geometry.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/object_drawing.h"
#include "tests/draw/editor_fixture.h"
#include "video/video_modes.h"

namespace {

// ----- the passes as the test computes them ----------------------------------------------
// 64-bit, with the C library's square root rounded to the nearest integer, and the
// round flanks written as d^2 (1 - h^2) rounded up (which is d^2 less the truncated
// d^2 h^2).

long nearestRoot(long v) { return std::lround(std::sqrt(static_cast<double>(v))); }

// The distance d on a round flank at height q / 2L.
long onFlank(long d, long q, long L) {
    const long den = 4 * L * L;
    return nearestRoot((d * d * (den - q * q) + den - 1) / den);
}

// Coordinate c of pass i, about the middle of lo..hi, for an object of L levels. `rate` is
// the level count of a Pyramid's straight flanks (2L for a Star's corners).
long expectedCoordinate(int effect, long i, long c, long lo, long hi, long L, long rate) {
    const long m = (lo + hi) / 2, d = c - m, s = d < 0 ? -1 : 1, M = std::labs(L);
    switch (effect) {
    case effect_dome:
        return m + s * onFlank(d, 2 * i + 1, L);
    case effect_pyramid:
    case effect_star:
        // Inward by (2i + 1)(|d| - 1) / 2|rate|.
        return d == 0 ? c : c - s * ((2 * i + 1) * (std::labs(d) - 1) / (2 * std::labs(rate)));
    case effect_spire: {
        const long q = i == 0 ? 2 * M : 2 * (M - i) + 1;
        return c - s * onFlank(d, q, L);
    }
    case effect_donut: {
        const long r = std::labs(d), tube = 2 * r / 5, middle = r - tube;
        const long D = i < M ? middle + onFlank(tube, 2 * i + 1, L) : middle - onFlank(tube, 4 * M - 2 * i - 1, L);
        return m + s * D;
    }
    default:
        return c;
    }
}

struct Shape {
    int effect, levels, direction;
    int left, top, right, bottom;
};
long expectedX(const Shape& o, int i, long x, long rate) {
    return o.direction == 1 ? x : expectedCoordinate(o.effect, i, x, o.left, o.right, o.levels, rate);
}
long expectedY(const Shape& o, int i, long y, long rate) {
    return o.direction == 0 ? y : expectedCoordinate(o.effect, i, y, o.top, o.bottom, o.levels, rate);
}
Shape shapeOf(const DrawObject& o) { return {o.effect(), o.levels(), o.direction(), o.left(), o.top(), o.right(), o.bottom()}; }

// The colours of the passes, bottom first.
std::vector<int> expectedColours(int colour, int effect, int levels) {
    const int M = std::abs(levels), s = levels < 0 ? -1 : 1;
    std::vector<int> out;
    for (int k = 0; k < M; ++k) out.push_back(colour + s * k);
    if (effect == effect_donut)
        for (int k = M - 2; k >= 0; --k) out.push_back(colour + s * k);
    return out;
}

std::vector<int> expectedPassPoints(const DrawObject& o, int i) {
    const Shape sh = shapeOf(o);
    std::vector<int> points;
    auto add = [&](long x, long y, long rate) {
        points.push_back(static_cast<int>(expectedX(sh, i, x, rate)));
        points.push_back(static_cast<int>(expectedY(sh, i, y, rate)));
    };
    for (int v = 0; v < o.pointCount(); ++v) {
        const long x = o.pointX(v) / 10, y = o.pointY(v) / 10;
        add(x, y, o.effect() == effect_star ? 2L * o.levels() : o.levels());
        if (o.effect() == effect_star && v + 1 < o.pointCount())
            add((x + o.pointX(v + 1) / 10) / 2, (y + o.pointY(v + 1) / 10) / 2, o.levels());
    }
    return points;
}

// Paints the passes the test expects, one filled shape each.
void drawExpected(const DrawObject& o) {
    const std::vector<int> colours = expectedColours(o.colour(), o.effect(), o.levels());
    const Shape sh = shapeOf(o);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int n = num_colors(), c = ((colours[i] % n) + n) % n;
        set_fill_color(c);
        set_line_color(c);
        const int pass = static_cast<int>(i);
        if (o.kind() == kind_ellipse) {
            const long cx = (o.left() + o.right()) / 2, cy = (o.top() + o.bottom()) / 2;
            gfx::fillellipse(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cx - expectedX(sh, pass, o.left() + 1, o.levels())),
                             static_cast<int>(cy - expectedY(sh, pass, o.top() + 1, o.levels())));
        } else {
            const std::vector<int> points = expectedPassPoints(o, pass);
            gfx::fillpoly(static_cast<int>(points.size() / 2), points.data());
        }
    }
}

class EffectsTest : public EditorTest {
protected:
    DrawObject* withEffect(DrawObject* o, int effect, int levels, int direction) {
        o->setField(record::effect, effect);
        o->setField(record::levels, levels);
        o->setField(record::direction, direction);
        return o;
    }
    void blankArea() {
        set_fill_color(0);
        const Box& a = drawingArea();
        gfx::bar(a.left, a.top, a.right, a.bottom);
    }
    DrawObject* irregularPolygon(int cell) {
        return make(kind_polygon, {{150, 100}, {420, 130}, {380, 400}, {200, 430}, {120, 260}, {150, 100}}, cell);
    }
};

// ----- the numbers of the transforms ------------------------------------------------------

TEST_F(EffectsTest, PyramidOfTwoLevelsMovesTheCornersByAQuarterAndThreeQuarters) {
    open();
    DrawObject* o = withEffect(rectangle(100, 100, 300, 200), effect_pyramid, 2, 2);
    // Centre (200, 150); a corner at distance d moves in by (d - 1) / 4, then 3 (d - 1) / 4.
    struct Case {
        int c, d;
    };
    for (const Case& k : {Case{100, 100}, Case{300, 100}, Case{190, 10}, Case{210, 10}, Case{199, 1}, Case{201, 1}}) {
        const int inward = k.c < 200 ? 1 : -1;
        EXPECT_EQ(levelX(*o, 0, k.c, 2), k.c + inward * ((k.d - 1) / 4)) << k.c;
        EXPECT_EQ(levelX(*o, 1, k.c, 2), k.c + inward * (3 * (k.d - 1) / 4)) << k.c;
    }
    EXPECT_EQ(levelX(*o, 1, 200, 2), 200);  // the centre stays
    EXPECT_EQ(levelY(*o, 0, 100, 2), 112);  // d = 50: 49 / 4
    EXPECT_EQ(levelY(*o, 1, 200, 2), 164);  // 147 / 4
    // On the screen, in colour 3 and then colour 4.
    o->setColour(3);
    blankArea();
    drawObject(o, 0);
    EXPECT_EQ(pixel(124, 112), 3);
    EXPECT_EQ(pixel(123, 150), 0);
    EXPECT_EQ(pixel(276, 188), 3);
    EXPECT_EQ(pixel(277, 150), 0);
    EXPECT_EQ(pixel(173, 150), 3);
    EXPECT_EQ(pixel(174, 136), 4);
    EXPECT_EQ(pixel(226, 164), 4);
    EXPECT_EQ(pixel(227, 164), 3);
}

TEST_F(EffectsTest, AnEffectNumberWithoutTransformIsAnInternalError) {
    open();
    DrawObject* o = withEffect(rectangle(100, 100, 300, 200), 6, 4, 2);
    EXPECT_INTERNAL_ERROR(levelX(*o, 0, 120, 4), "objects", 226);
    withEffect(o, -1, 4, 2);
    EXPECT_INTERNAL_ERROR(levelY(*o, 0, 120, 4), "objects", 226);
}

TEST_F(EffectsTest, PassCountsAndColours) {
    open();
    DrawObject* o = rectangle(100, 100, 300, 200);
    struct Case {
        int effect, levels, passes;
    };
    const Case cases[] = {
        {effect_none, 1, 1},     {effect_dome, 2, 2},     {effect_pyramid, 10, 10}, {effect_spire, -40, 40},
        {effect_star, 7, 7},     {effect_donut, 2, 3},    {effect_donut, 10, 19},   {effect_donut, -40, 79},
    };
    for (const Case& c : cases) {
        withEffect(o, c.effect, c.levels, 2);
        o->setColour(5);
        EXPECT_EQ(passCount(*o), c.passes) << c.effect << " " << c.levels;
        const std::vector<int> colours = expectedColours(5, c.effect, c.levels);
        ASSERT_EQ(colours.size(), static_cast<std::size_t>(c.passes));
        for (int i = 0; i < c.passes; ++i) EXPECT_EQ(passColour(*o, i), colours[static_cast<std::size_t>(i)]) << i;
    }
    // A Donut's last pass, in the base colour, fills the hole.
    withEffect(o, effect_donut, 3, 2);
    EXPECT_EQ(passColour(*o, 4), 5);
    EXPECT_EQ(passColour(*o, 3), 6);
}

// Into the screen, three levels from colour 1: colours 1, 0 and the highest.
TEST_F(EffectsTest, IntoTheScreenFromColourOneWrapsToTheTopColour) {
    for (const int mode : {vga640x480, cga320x200}) {
        open(machineFor(mode));
        const int n = num_colors();
        const Box& a = drawingArea();
        const int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
        DrawObject* o = withEffect(rectangle(cx - 60, cy - 60, cx + 60, cy + 60), effect_pyramid, -3, 0);
        o->setColour(1);
        // Pass i moves the left edge in by (2i + 1) 59 / 6: 9, 29, 49.
        blankArea();
        drawObject(o, 0);
        EXPECT_EQ(pixel(cx - 60 + 5, cy), 0) << mode;   // outside the first pass
        EXPECT_EQ(pixel(cx - 60 + 15, cy), 1) << mode;
        EXPECT_EQ(pixel(cx - 60 + 35, cy), 0) << mode;
        EXPECT_EQ(pixel(cx, cy), n - 1) << mode;
        EXPECT_EQ(pixel(cx, cy - 60), n - 1) << mode;  // horizontal only: the full height
        EXPECT_EQ(passColour(*o, 2), -1);
        closeScreen();
    }
}

TEST_F(EffectsTest, EachDirectionMovesOnlyItsAxes) {
    open();
    DrawObject* o = irregularPolygon(2);
    for (const int effect : {effect_dome, effect_pyramid, effect_spire, effect_donut, effect_star}) {
        for (int direction = 0; direction < 3; ++direction) {
            withEffect(o, effect, 6, direction);
            std::array<int, 2 * max_pass_points> points{};
            for (int pass = 0; pass < passCount(*o); ++pass) {
                const int count = polygonPassPoints(*o, pass, points.data());
                const std::vector<int> expected = expectedPassPoints(*o, pass);
                ASSERT_EQ(count, static_cast<int>(expected.size() / 2));
                EXPECT_EQ(std::vector<int>(points.begin(), points.begin() + 2 * count), expected) << effect << " " << pass;
                bool xMoved = false, yMoved = false;
                for (int v = 0; v < o->pointCount() && effect != effect_star; ++v) {
                    xMoved |= points[2 * v] != o->pointX(v) / 10;
                    yMoved |= points[2 * v + 1] != o->pointY(v) / 10;
                }
                if (direction == 0) { EXPECT_FALSE(yMoved); }
                if (direction == 1) { EXPECT_FALSE(xMoved); }
            }
        }
    }
}

TEST_F(EffectsTest, StarPointsAreTheCornersAndTheEdgeMiddles) {
    open();
    DrawObject* triangle = make(kind_polygon, {{200, 100}, {300, 300}, {100, 300}, {200, 100}});
    ASSERT_NE(triangle, nullptr);
    withEffect(triangle, effect_star, 4, 2);
    std::array<int, 2 * max_pass_points> points{};
    EXPECT_EQ(polygonPassPoints(*triangle, 0, points.data()), 7);
    // Pass 3 of 4: corners in by 7 / 16 of their distance less one, middles by 7 / 8.
    // Centre (200, 200). Corner (200, 100): d = -100 in y, so y = 100 + 7 * 99 / 16 = 143.
    polygonPassPoints(*triangle, 3, points.data());
    EXPECT_EQ(points[0], 200);
    EXPECT_EQ(points[1], 143);
    // The middle of the first edge, (250, 200): x = 250 - 7 * 49 / 8 = 208, y stays.
    EXPECT_EQ(points[2], 208);
    EXPECT_EQ(points[3], 200);
    // The most vertices a polygon has, 41, give 81 points.
    std::vector<std::pair<int, int>> ring;
    for (int i = 0; i < 40; ++i)
        ring.push_back({350 + 200 * cosDeg(9 * i) / 10000, 240 - 200 * sinDeg(9 * i) / 10000});
    for (const auto& [x, y] : ring) addMarker(x, y, 0, 0);
    addMarker(ring[0].first, ring[0].second, 0, 0);
    ASSERT_EQ(createObject(kind_polygon, 0), 1);
    DrawObject* many = withEffect(lastObject(), effect_star, 40, 2);
    EXPECT_EQ(many->pointCount(), 41);
    EXPECT_EQ(polygonPassPoints(*many, 39, points.data()), 81);
    EXPECT_EQ(std::vector<int>(points.begin(), points.end()), expectedPassPoints(*many, 39));
}

// The shapes mean what their names say: measured in floating point on a large ellipse.
TEST_F(EffectsTest, DomeSpireAndDonutProfiles) {
    open();
    DrawObject* o = ellipse(130, 40, 531, 441);  // centre (330, 240), radius 199 to left + 1
    int rx = 0, ry = 0;
    withEffect(o, effect_dome, 10, 2);
    for (int i = 0; i < 10; ++i) {
        ellipsePassRadii(*o, i, &rx, &ry);
        const double h = (2 * i + 1) / 20.0;
        EXPECT_NEAR(rx, 199 * std::sqrt(1 - h * h), 1.0) << i;
        EXPECT_EQ(rx, ry);
    }
    withEffect(o, effect_spire, 10, 2);
    ellipsePassRadii(*o, 0, &rx, &ry);
    EXPECT_EQ(rx, 199);  // the spire's foot is the whole shape
    int last = rx;
    for (int i = 1; i < 10; ++i) {
        ellipsePassRadii(*o, i, &rx, &ry);
        EXPECT_LT(rx, last) << i;
        last = rx;
    }
    EXPECT_LE(last, 199 / 4);  // a sharp point
    withEffect(o, effect_donut, 10, 2);
    // The tube: radius 2 x 199 / 5 = 79 about the line at 120. Up its outer flank to
    // the top (near 120 + 79), down the inner one toward the hole (near 120 - 79).
    ellipsePassRadii(*o, 0, &rx, &ry);
    EXPECT_NEAR(rx, 120 + 79, 1.0);
    ellipsePassRadii(*o, 9, &rx, &ry);
    EXPECT_NEAR(rx, 120 + 79 * std::sqrt(1 - 0.95 * 0.95), 1.0);
    ellipsePassRadii(*o, 18, &rx, &ry);
    EXPECT_NEAR(rx, 120 - 79 * std::sqrt(1 - 0.15 * 0.15), 1.0);
}

// ----- drawn on the screen ----------------------------------------------------------------

struct RenderCase {
    int kind, effect, levels, direction;
};

TEST_F(EffectsTest, EveryEffectDrawsThePassesOfItsShape) {
    open();
    std::vector<RenderCase> cases;
    for (const int kind : {kind_ellipse, kind_polygon})
        for (const int effect : {effect_dome, effect_pyramid, effect_spire, effect_donut, effect_star}) {
            if (effect == effect_star && kind == kind_ellipse) continue;
            int j = 0;
            for (const int levels : {2, 10, 40}) {
                cases.push_back({kind, effect, j == 1 ? -levels : levels, (effect + j) % 3});
                ++j;
            }
        }
    ASSERT_EQ(cases.size(), 27u);
    for (const RenderCase& c : cases) {
        resetPool();
        DrawObject* o = c.kind == kind_ellipse ? ellipse(110, 30, 600, 450, 3) : irregularPolygon(3);
        ASSERT_NE(o, nullptr);
        withEffect(o, c.effect, c.levels, c.direction);
        blankArea();
        drawObject(o, 0);
        const std::vector<uint8_t> drawn = screenPixels();
        blankArea();
        drawExpected(*o);
        EXPECT_EQ(drawn, screenPixels()) << c.kind << " " << c.effect << " " << c.levels << " " << c.direction;
    }
}

// The largest shapes: the whole drawing area, on the screens with the most and the
// fewest pixels.
TEST_F(EffectsTest, ShapesAsLargeAsTheDrawingArea) {
    for (const int mode : {vga640x480, cga320x200, ega640x350}) {
        open(machineFor(mode));
        const Box a = drawingArea();
        for (const int effect : {effect_dome, effect_pyramid, effect_spire, effect_donut, effect_star}) {
            resetPool();
            DrawObject* o = effect == effect_star ? rectangle(a.left, a.top, a.right, a.bottom, 1)
                                                  : ellipse(a.left, a.top, a.right, a.bottom, 1);
            withEffect(o, effect, 40, 2);
            blankArea();
            drawObject(o, 0);
            const std::vector<uint8_t> drawn = screenPixels();
            blankArea();
            drawExpected(*o);
            EXPECT_EQ(drawn, screenPixels()) << mode << " " << effect;
        }
        closeScreen();
    }
}

// ----- the F7 command ---------------------------------------------------------------------

// The window as the command sees it: what it was opened with, what it answers, and the
// rectangle it covered, which it scribbles on without saving.
struct FakeWindow {
    int calls = 0;
    int openedEffect = -1, openedLevels = -1, openedDirection = -1, openedInto = -1, openedCount = -1;
    int result = 1;
    int effect = 1, levels = 5, direction = 1, into = 1;
    bool scribble = false;
};
FakeWindow fake;

int fakeDialog(EffectChoice* choice, int count, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    ++fake.calls;
    fake.openedEffect = choice->effect, fake.openedLevels = choice->levels, fake.openedDirection = choice->direction;
    fake.openedInto = choice->intoScreen, fake.openedCount = count;
    *x1 = 100, *y1 = 30, *x2 = 600, *y2 = 140;
    *savedFlag = fake.scribble ? 0 : 1;
    if (fake.scribble) {
        // Closed without the screen under it saved: its rectangle is black.
        set_fill_color(0);
        gfx::bar(*x1, *y1, *x2, *y2);
    }
    if (!fake.result) return 0;
    choice->effect = fake.effect;
    if (fake.effect != effect_none)
        choice->levels = fake.levels, choice->direction = fake.direction, choice->intoScreen = fake.into;
    return 1;
}

class EffectCommandTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fake = FakeWindow{};
    }
    // The screen of the same drawing made afresh: objects drawn back to front. The screen
    // shown is put back afterwards.
    std::vector<uint8_t> drawnAfresh() {
        const std::vector<uint8_t> shown = screenPixels();
        blankArea();
        for (DrawObject* o = firstObject(); o; o = nextObject(o)) drawObject(o, 0);
        const std::vector<uint8_t> afresh = screenPixels();
        std::copy(shown.begin(), shown.end(), vga::pixels());
        return afresh;
    }
};

TEST_F(EffectCommandTest, TheWindowOpensWithTheRememberedValuesAndTheirChoiceStays) {
    open();
    DrawObject* behind = rectangle(100, 100, 400, 400, 4);
    DrawObject* o = ellipse(150, 120, 450, 380, 2);
    const DrawObject* aside = rectangle(470, 40, 560, 100, 6);  // under the window only
    selectObject(o);
    editor.modified = 0;
    fake.scribble = true;  // the window did not save the screen under it
    threeDEffectCommand(o, fakeDialog);
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(fake.openedEffect, effect_pyramid);
    EXPECT_EQ(fake.openedLevels, 10);
    EXPECT_EQ(fake.openedDirection, 2);
    EXPECT_EQ(fake.openedInto, 0);
    EXPECT_EQ(fake.openedCount, 5);  // no Star for an ellipse
    EXPECT_EQ(o->effect(), effect_dome);
    EXPECT_EQ(o->levels(), -5);
    EXPECT_EQ(o->direction(), 1);
    EXPECT_EQ(editor.modified, 1);
    EXPECT_EQ(selectedObject(), o);
    EXPECT_EQ(drawSettings.effect, effect_dome);
    EXPECT_EQ(drawSettings.levels, 5);
    EXPECT_EQ(drawSettings.direction, 1);
    EXPECT_EQ(drawSettings.intoScreen, 1);
    // The box shows the object behind again where the dome leaves it, and the picture
    // is whole again where the window was, also outside the box.
    selectObject(nullptr);
    const std::vector<uint8_t> shown = screenPixels();
    EXPECT_EQ(shown, drawnAfresh());
    EXPECT_EQ(pixel(155, 125), behind->colour());  // a corner of the box, outside the dome
    EXPECT_EQ(pixel(500, 70), aside->colour());
    // A polygon's list has the Star; the window opens with the values chosen last.
    DrawObject* p = irregularPolygon(1);
    fake.effect = effect_star, fake.levels = 12, fake.direction = 0, fake.into = 0, fake.scribble = false;
    threeDEffectCommand(p, fakeDialog);
    EXPECT_EQ(fake.openedCount, 6);
    EXPECT_EQ(fake.openedEffect, effect_dome);
    EXPECT_EQ(fake.openedLevels, 5);
    EXPECT_EQ(fake.openedInto, 1);
    EXPECT_EQ(p->effect(), effect_star);
    EXPECT_EQ(p->levels(), 12);
    // A Star remembered from a polygon is not offered for an ellipse: the list opens on
    // the Pyramid, whose passes it has.
    fake.result = 0;
    threeDEffectCommand(o, fakeDialog);
    EXPECT_EQ(fake.openedEffect, effect_pyramid);
    EXPECT_EQ(fake.openedCount, 5);
}

TEST_F(EffectCommandTest, NoneMakesTheObjectFlatAndKeepsTheRememberedLevels) {
    open();
    rectangle(100, 100, 400, 400, 4);
    DrawObject* o = withEffect(ellipse(150, 120, 450, 380, 2), effect_spire, -8, 0);
    drawObject(o, 0);
    selectObject(o);
    fake.effect = effect_none, fake.levels = 33;
    threeDEffectCommand(o, fakeDialog);
    EXPECT_EQ(o->effect(), effect_none);
    EXPECT_EQ(o->levels(), 1);
    EXPECT_EQ(o->direction(), 0);  // stays as it was
    EXPECT_EQ(drawSettings.effect, effect_none);
    EXPECT_EQ(drawSettings.levels, 10);
    selectObject(nullptr);
    EXPECT_EQ(screenPixels(), drawnAfresh());
    EXPECT_EQ(passCount(*o), 1);
    EXPECT_EQ(pixel(300, 250), o->colour());  // flat: one colour to the middle
}

// The levels and directions at the ends of their ranges, on an object alone (which the
// redraw must draw although nothing lies behind it).
TEST_F(EffectCommandTest, TheEndsOfTheRanges) {
    struct Case {
        int levels, direction;
    };
    for (const Case& c : {Case{2, 0}, Case{40, 2}, Case{2, 2}, Case{40, 0}}) {
        open();
        DrawObject* o = ellipse(150, 120, 450, 380, 2);
        selectObject(o);
        fake.effect = effect_spire, fake.levels = c.levels, fake.direction = c.direction, fake.into = 0;
        threeDEffectCommand(o, fakeDialog);
        EXPECT_EQ(o->levels(), c.levels);
        EXPECT_EQ(o->direction(), c.direction);
        selectObject(nullptr);
        EXPECT_EQ(screenPixels(), drawnAfresh()) << c.levels << " " << c.direction;
        closeScreen();
    }
}

TEST_F(EffectCommandTest, CancelChangesNothing) {
    open();
    DrawObject* o = withEffect(irregularPolygon(3), effect_donut, 4, 2);
    drawObject(o, 0);
    selectObject(o);
    editor.modified = 0;
    const std::vector<uint8_t> before = screenPixels();
    fake.result = 0;
    threeDEffectCommand(o, fakeDialog);
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(o->effect(), effect_donut);
    EXPECT_EQ(o->levels(), 4);
    EXPECT_EQ(editor.modified, 0);
    EXPECT_EQ(drawSettings.effect, effect_pyramid);
    EXPECT_EQ(screenPixels(), before);
    EXPECT_EQ(selectedObject(), o);
}

TEST_F(EffectCommandTest, TextIsRefusedWithMessageNineteen) {
    open();
    std::strcpy(textEntryBuffer, "Tessarix");
    DrawObject* t = make(kind_text, {{200, 200}, {320, 240}});
    ASSERT_NE(t, nullptr);
    textExtent(t);
    selectObject(t);
    EXPECT_TRUE(showsMessage(19, [&] { threeDEffectCommand(t, fakeDialog); }));
    EXPECT_EQ(fake.calls, 0);
    EXPECT_EQ(t->effect(), effect_none);
    EXPECT_EQ(t->levels(), 1);
}

TEST_F(EffectCommandTest, AWindowThatBreaksItsLimitsIsAnInternalError) {
    open();
    DrawObject* o = ellipse(150, 120, 450, 380, 2);
    fake.levels = 41;
    EXPECT_INTERNAL_ERROR(threeDEffectCommand(o, fakeDialog), "draw", 1298);
    fake.levels = 1;
    EXPECT_INTERNAL_ERROR(threeDEffectCommand(o, fakeDialog), "draw", 1298);
    fake.levels = 5, fake.effect = effect_star;  // not in an ellipse's list
    EXPECT_INTERNAL_ERROR(threeDEffectCommand(o, fakeDialog), "draw", 1296);
}

// F7 from the editor's keys: message 17 without a selection (the editor commands' test),
// message 19 on text, and the window on a shape.
TEST_F(EffectCommandTest, FSevenOnTheSelectedText) {
    open();
    std::strcpy(textEntryBuffer, "Hi");
    DrawObject* t = make(kind_text, {{200, 200}, {260, 240}});
    ASSERT_NE(t, nullptr);
    selectObject(t);
    EXPECT_TRUE(showsMessage(19, [&] { EXPECT_EQ(functionKeyCommand(KEY_F7), 0); }));
}

}  // namespace
