// The drawing editor: a redraw of the whole drawing area for a drawing of 100 shapes
// (ellipses, rectangles, freehand polygons and thick lines), as after a window closed
// over it without saving the screen.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/editor_screen.h"
#include "core/config.h"
#include "draw/screen/colour_box.h"
#include "draw/model/draw_object.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/model/geometry.h"
#include "draw/screen/markers.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"

namespace {

// The same 100 shapes every time, on the open editor screen.
void drawHundredShapes() {
    std::mt19937 rng(1994);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 100; ++i) {
        colourBox().selectedCell = pick(0, 15);
        const int x = pick(90, 560), y = pick(15, 400), w = pick(10, 120), h = pick(10, 120);
        switch (i % 4) {
        case 0:
            addMarker(x, y, 0, 0);
            addMarker(x + w, y + h, 0, 0);
            createObject(kind_ellipse, 1);
            break;
        case 1:
            for (const auto& [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}) addMarker(px, py, 0, 0);
            createObject(kind_polygon, 1);
            break;
        case 2:
            for (int k = 0; k < 12; ++k) addMarker(x + pick(0, w), y + pick(0, h), 0, 0);
            addMarker(markerX(0), markerY(0), 0, 0);
            createObject(kind_polygon, 1);
            break;
        default:
            for (const auto& [px, py] : {std::pair{x, y}, {x + w, y + 8}, {x + w - 4, y + 16}, {x - 4, y + 8}, {x, y}})
                addMarker(px, py, 0, 0);
            createObject(kind_polygon, 1);
            break;
        }
    }
    if (objectCount() != 100) std::abort();
}

void BM_RedrawDrawingArea100Objects(benchmark::State& state) {
    const EditorScreen screen;
    drawHundredShapes();
    const Box& a = drawingArea();
    for (auto _ : state) redrawRegion(a.left, a.top, a.right, a.bottom, 1);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RedrawDrawingArea100Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A 40-sided polygon (41 vertices, the most a polygon has) and an ellipse, each as large as
// the drawing area, with 40 levels: the Star draws 40 passes of 81 points, the Donut 79
// filled ellipses.
DrawObject* fullScreenObject(int kind, int effect) {
    const Box& a = drawingArea();
    const int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2, rx = (a.right - a.left) / 2, ry = (a.bottom - a.top) / 2;
    if (kind == kind_polygon) {
        for (int i = 0; i < 40; ++i) addMarker(cx + rx * cosDeg(9 * i) / 10000, cy - ry * sinDeg(9 * i) / 10000, 0, 0);
        addMarker(markerX(0), markerY(0), 0, 0);
    } else {
        addMarker(a.left, a.top, 0, 0);
        addMarker(a.right, a.bottom, 0, 0);
    }
    if (!createObject(kind, 0)) std::abort();
    DrawObject* o = lastObject();
    o->setField(record::effect, effect);
    o->setField(record::levels, 40);
    o->setField(record::direction, 2);
    return o;
}

// One object as large as the drawing area with a 40-level effect, drawn again and again;
// `passes` filled shapes a drawing.
void drawFullScreen(benchmark::State& state, int kind, int effect, int passes) {
    const EditorScreen screen;
    DrawObject* object = fullScreenObject(kind, effect);
    for (auto _ : state) drawObject(object, 0);
    state.SetItemsProcessed(state.iterations() * passes);
}

void BM_Draw40LevelStarFullScreen(benchmark::State& state) { drawFullScreen(state, kind_polygon, effect_star, 40); }
BENCHMARK(BM_Draw40LevelStarFullScreen)->Unit(benchmark::kMicrosecond);

void BM_Draw40LevelDonutFullScreen(benchmark::State& state) { drawFullScreen(state, kind_ellipse, effect_donut, 79); }
BENCHMARK(BM_Draw40LevelDonutFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
