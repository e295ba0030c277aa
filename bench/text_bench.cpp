// Text objects: one line of text of the largest size ("18" in the Text Size list) drawn
// whole, as the editor draws a line after a window closed over it, and the redraw of a
// drawing whose pool is full of such lines. Each letter is its glyph stamped once for
// every pixel of the stroke width's brush, drawn as the union of those stamps, which is
// kept per letter, style and brush.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/editor_screen.h"
#include "core/config.h"
#include "draw/model/draw_object.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/screen/markers.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/text_objects.h"

namespace {

// The longest start of `words` that fits the drawing area at the size, as one object on
// the open editor screen.
DrawObject* lineOfText(int face, int width, const char* words) {
    drawSettings.textSize = 17;  // 76, shown as 18
    drawSettings.textWidth = width;
    drawSettings.font = face;
    const Box& a = drawingArea();
    int n = 0, length = 0;
    for (; words[n]; ++n) {
        const int w = charAdvance(words[n], 17, width, face);
        if (a.left + 1 + length + w > a.right) break;
        length += w;
    }
    std::memcpy(textEntryBuffer, words, static_cast<std::size_t>(n));
    textEntryBuffer[n] = '\0';
    addMarker(a.left, 200, 0, 0);
    addMarker(a.left + 10, 210, 0, 0);
    if (!createObject(kind_text, 0)) std::abort();
    DrawObject* o = lastObject();
    textExtent(o);
    return o;
}

void BM_TextLineSize18(benchmark::State& state) {
    const int face = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    const EditorScreen screen;
    DrawObject* o = lineOfText(face, width, "Tessarix Workshop");
    int characters = 0;
    for (auto _ : state) characters += drawTextObject(o, nullptr, nullptr);
    state.SetItemsProcessed(characters);
    state.SetLabel(std::string(face == 0 ? "Triplex \"" : "Sans-Serif \"") + o->text() + "\"");
}
// face (0 Triplex, 1 Sans-Serif), stroke width (1 Normal: a 20 x 20 brush; 3 Extra
// Thick: 38 x 38)
BENCHMARK(BM_TextLineSize18)->Args({0, 1})->Args({1, 1})->Args({0, 3})->Unit(benchmark::kMicrosecond);

// The same, each time with the letters built anew, as after the fonts were loaded again
// (around every stereogram pass).
void BM_TextLineSize18Afresh(benchmark::State& state) {
    const int face = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    const EditorScreen screen;
    DrawObject* o = lineOfText(face, width, "Tessarix Workshop");
    int characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        releaseFonts();
        if (!loadFonts()) std::abort();
        state.ResumeTiming();
        characters += drawTextObject(o, nullptr, nullptr);
    }
    state.SetItemsProcessed(characters);
    state.SetLabel(std::string("\"") + o->text() + "\"");
}
BENCHMARK(BM_TextLineSize18Afresh)->Args({0, 3})->Unit(benchmark::kMicrosecond);

// A pool full of lines of size 18 with the Extra Thick stroke: 737 lines of five letters
// (44-byte records), taken in turn from a sentence, down the drawing area, all redrawn.
void BM_RedrawDrawingArea737TextLines(benchmark::State& state) {
    const EditorScreen screen;
    drawSettings.textSize = 17;
    drawSettings.textWidth = 3;
    drawSettings.font = 0;
    const Box& a = drawingArea();
    const std::string words = "Tessarix Workshop draws deep pictures, quickly and well; ";
    const int h = charHeight('A', 17, 3, 0);
    int lines = 0;
    for (; lines < 737; ++lines) {
        for (int k = 0; k < 5; ++k) textEntryBuffer[k] = words[static_cast<std::size_t>(lines * 5 + k) % words.size()];
        textEntryBuffer[5] = '\0';
        const int x = a.left + (lines * 37) % 200, y = a.top + (lines * 11) % (a.bottom - a.top - h);
        addMarker(x, y, 0, 0);
        addMarker(x + 10, y + 10, 0, 0);
        if (!createObject(kind_text, 0)) break;
        textExtent(lastObject());
    }
    if (lines != 737 || objectCount() != 737) std::abort();
    int characters = 0;
    for (auto _ : state) {
        redrawRegion(a.left, a.top, a.right, a.bottom, 1);
        characters += 737 * 5;
    }
    state.SetItemsProcessed(characters);
    drawSettings = DrawSettings{};
}
BENCHMARK(BM_RedrawDrawingArea737TextLines)->Unit(benchmark::kMillisecond);

}  // namespace
