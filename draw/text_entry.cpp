// Typing lines of text with the Text tool: the letters go straight onto the screen as
// they are typed, and each finished line becomes one text object that is not drawn
// again. What Backspace erased is repaired over the box of everything typed.
#include <algorithm>
#include <cstring>

#include "draw/editor_commands.h"
#include "draw/model/text_shapes.h"
#include "draw/screen/blink.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/model/draw_object.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor.h"
#include "draw/model/editor_state.h"
#include "draw/screen/markers.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/text_objects.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

// Characters whose glyphs reach far above the capitals or below the line.
constexpr char refusedCharacters[] = "~$()|\\/{}[]";
static_assert(sizeof refusedCharacters == 12);

bool refused(int c) { return std::strchr(refusedCharacters, c) != nullptr; }
bool typable(int c) { return c >= 32 && c <= 127; }

struct Style {
    int size, width, font;
};

void paintBox(const Box& b) {
    hideCursor();
    useObjectColour(0);
    const int points[] = {b.left, b.top, b.left, b.bottom, b.right, b.bottom, b.right, b.top, b.left, b.top};
    gfx::fillpoly(5, points);
    showCursor();
}

// One line being typed: its letters, where the next one goes, and the box of an "A" at
// its start, which the caret's height and place come from.
struct Line {
    Style style;
    int colour = 0;
    int n = 0;
    int x = 0, y = 0;  // the current position
    Box first;
    int caretY = 0;

    void begin(int startX, int baseY) {
        n = 0;
        textEntryBuffer[0] = '\0';
        first = charBox('A', startX, baseY, style.size, style.width, style.font);
        const int h = charHeight('A', style.size, style.width, style.font);
        setTextStyle(style.size, style.width, style.font);
        x = first.left + 1;
        y = first.top + h / 4;
        caretY = (first.top + first.bottom) / 2;
        // The caret is as high as a thin Sans-Serif "A" of the size in use.
        startCaret(first.left, caretY, charHeight('A', style.size, 0, 1));
    }

    // Nothing when the line is full or has reached the screen's right edge.
    void append(char c, Box& dirty) {
        if (x >= screen_width() || n >= max_text_chars) return;
        textEntryBuffer[n++] = c;
        textEntryBuffer[n] = '\0';
        hideCaret();
        const Box inked = charExtent(c, x, y, style.size, style.width, style.font);
        gfx::moveto(x, y);
        drawChar(c, colour, style.size, style.width, style.font);
        x = gfx::getx();
        showCaret();
        dirty.bottom = std::max(dirty.bottom, first.bottom);
        dirty.right = std::max(dirty.right, x);
        union_rect(&dirty.left, &dirty.top, &dirty.right, &dirty.bottom, inked.left, inked.top, inked.right, inked.bottom);
        moveCaret(x, caretY);
    }

    // The letter's box and ink are painted black and added to `erasedBox`; the repair at
    // the end of the entry covers them.
    void eraseLast(Box& erasedBox, bool& erased) {
        if (n == 0) return;
        const char c = textEntryBuffer[--n];
        x -= charAdvance(c, style.size, style.width, style.font);
        const Box gone = charExtent(c, x, y, style.size, style.width, style.font);
        hideCaret();
        paintBox(gone);
        showCaret();
        if (erased) union_rect(&erasedBox.left, &erasedBox.top, &erasedBox.right, &erasedBox.bottom, gone.left, gone.top, gone.right, gone.bottom);
        else erasedBox = gone;
        erased = true;
        textEntryBuffer[n] = '\0';
        moveCaret(x, caretY);
    }

    // The line as a text object (its letters are on the screen already): 1 when made.
    int make() {
        if (n == 0) return 0;
        const Box end = charBox('A', x, y, style.size, style.width, style.font);
        addMarker(first.left, first.top, 0, 0);
        addMarker(x - 1, end.bottom, 0, 0);
        const int made = createObject(kind_text, 0);
        setBlink(true);  // making the object cleared the markers and with them the blink
        return made;
    }
};

}  // namespace

int textEntry(int firstCode) {
    const DrawingLayout& layout = drawingLayout();
    const Box& area = layout.area;
    Box dirty{layout.width - 1, layout.height - 1, 0, 0};
    bool erased = false, goingOn = true;
    Box erasedBox;  // everything Backspace painted black
    int made = 0, held = 0;

    Line line;
    line.style = {drawSettings.textSize, drawSettings.textWidth, drawSettings.font};
    line.colour = colourOfCell(colourBox().selectedCell);
    const Style& s = line.style;
    const int h = charHeight('A', s.size, s.width, s.font);

    int cx = 0, cy = 0;
    cursorPosition(&cx, &cy);
    const int startX = std::min(cx, area.right - charAdvance('A', s.size, s.width, s.font) / 2);
    int y = clampY(cy);
    if (y - h / 4 < area.top) y += area.top - (y - h / 4);

    bool pending = typable(firstCode);
    clearMarkers();
    hideCrosshair();
    setBlink(true);

    while (goingOn) {
        line.begin(startX, y);
        dirty.left = std::min(dirty.left, line.first.left);
        dirty.top = std::min(dirty.top, line.first.top);
        for (bool lineEnds = false; !lineEnds;) {
            const int c = pending ? firstCode : readEditorKey(0, editorIdle);
            pending = false;
            if (typable(c)) {
                if (!refused(c)) line.append(static_cast<char>(c), dirty);
            } else if (c == KEY_BACKSPACE) {
                line.eraseLast(erasedBox, erased);
            } else if (c == KEY_ENTER) {
                lineEnds = true;
                if (line.n == 0) {
                    goingOn = false;
                } else {
                    y += h + 1;
                    if (y > area.bottom) {
                        y = area.bottom;
                        goingOn = false;
                    }
                    setCursor(startX, y);
                }
            } else if (c == KEY_ESC || c == EV_CLICK || c >= 256) {
                goingOn = false;
                held = c;
                lineEnds = true;
            }
        }
        made += line.make();
        stopCaret();
    }

    setBlink(false);
    // Backspace painted black what lay under the erased letters. The last line made is
    // intact, and need not be drawn again, unless that black reached its letters.
    if (erased) {
        const bool frontIntact = made > 0 && !boxesMeet(erasedBox, textObjectExtent(lastObject()));
        redrawRegion(dirty.left, dirty.top, dirty.right, dirty.bottom, frontIntact ? 0 : 1);
    }
    cleanMargins();
    showCrosshair();
    return held == KEY_ESC ? 0 : held;
}
