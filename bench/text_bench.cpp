// Text objects: one line of text of the largest size ("18" in the Text Size list) drawn
// whole, as the editor draws a line after a window closed over it. Each letter is its
// glyph stamped once for every pixel of the stroke width's brush.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/editor_screen.h"
#include "core/config.h"
#include "draw/draw_object.h"
#include "draw/drawing_screen.h"
#include "draw/editor_commands.h"
#include "draw/editor_state.h"
#include "draw/markers.h"
#include "draw/object_pool.h"
#include "draw/text_objects.h"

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
BENCHMARK(BM_TextLineSize18)->Args({0, 1})->Args({1, 1})->Args({0, 3})->Unit(benchmark::kMillisecond);

}  // namespace
