// The busy clock under the tool box: shown while a redraw with stroked text runs, its hand
// moves an eighth of a turn at most every 4 ticks.
#include <array>

#include "draw/screen/busy_clock.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr uint32_t step_ticks = 4;

// The hand's end, in pixels from the centre, for the eight positions.
constexpr std::array<int, 8> hand_x = {0, 6, 9, 6, 0, -6, -9, -6};
constexpr std::array<int, 8> hand_y = {-9, -6, 0, 6, 9, 6, 0, -6};
static_assert(hand_x.size() == 8 && hand_y.size() == 8);

struct BusyClock {
    bool shown = false;
    int hand = 0;  // survives from one showing to the next
    uint32_t last = 0;
};
BusyClock busy;

int faceColour() { return num_colors() > 15 ? 9 : 2; }

void drawDial() {
    const DrawingLayout& l = drawingLayout();
    busy.hand = (busy.hand + 1) % 8;
    set_colors(ui_white(), ui_white(), gfx::SOLID_LINE, gfx::NORM_WIDTH);
    gfx::fillellipse(l.busyX, l.busyY, scale_x(20), scale_y(20));
    set_line_color(0);
    gfx::line(l.busyX, l.busyY, l.busyX + hand_x[static_cast<std::size_t>(busy.hand)],
              l.busyY + hand_y[static_cast<std::size_t>(busy.hand)]);
}

}  // namespace

void showBusy() {
    const DrawingLayout& l = drawingLayout();
    hideCursor();
    set_colors(faceColour(), faceColour(), gfx::SOLID_LINE, gfx::NORM_WIDTH);
    gfx::fillellipse(l.busyX, l.busyY, scale_x(24), scale_y(24));
    const int crownLeft = l.busyX - (l.width * 8 + 640) / 2560;
    const int crownTop = l.busyY - scale_y(20) - scale_y(12);
    gfx::bar(crownLeft, crownTop, crownLeft + scale_x(8) - 1, crownTop + scale_y(12) - 1);
    drawDial();
    busy.last = read_ticks();
    busy.shown = true;
    showCursor();
}

void busyTick(int colour) {
    if (!busy.shown || ticks_since(busy.last) < step_ticks) return;
    hideCursor();
    drawDial();
    showCursor();
    busy.last = read_ticks();
    // The caller goes on drawing in its colour: solid lines (text strokes) and fills.
    set_colors(colour, colour, gfx::SOLID_LINE, gfx::NORM_WIDTH);
}

void hideBusy() {
    if (!busy.shown) return;
    const DrawingLayout& l = drawingLayout();
    hideCursor();
    set_fill_color(0);
    const int x = l.busyX - scale_x(24), y = l.busyY - scale_y(20) - scale_y(12);
    gfx::bar(x, y, x + 2 * scale_x(24), y + scale_y(20) + scale_y(12) + scale_y(24));
    showCursor();
    busy.shown = false;
}

int busyHandPosition() { return busy.hand; }
