// HP-GL output. Plotter x follows the picture's columns from left to right and plotter y
// its rows from bottom to top, one user unit per picture pixel (two plotter columns per
// picture column on a 320-pixel-wide screen). Down one column and up the next keeps the
// pen's travel short; a colour plot goes over every strip once per pen.
#include "output/hpgl.h"

#include <cstdint>
#include <iterator>

#include "core/internal_error.h"
#include "output/output_driver.h"
#include "output/put.h"
#include "output/screen_palette.h"
#include "video/video_modes.h"

namespace {

constexpr int line_format = 77;  // InternalError line: a row other than 19 and 20

struct PenRow {
    int format, pens;
};
constexpr PenRow pen_rows[] = {
    // format, pens
    {19, 1},
    {20, 4},
};
static_assert(std::size(pen_rows) == 2);

constexpr int pen_table[] = {1, 2, 3, 4};  // the pen of each pass
static_assert(std::size(pen_table) == 4);

// The plot is always scaled to the paper, whatever scaleToFit says.
struct HpglState : DriverHead {
    int pens = 1, penMask = 0;
    uint8_t shownBits = 15;  // of a pixel's colour number, as the screen shows it
    int xRepeat = 1, xExtent = 0, yExtent = 0;
    int xOffset = 0, yOffset = 0;
    int direction = -1;  // +1 draws a column from the top row down, -1 from the bottom up
    int plotColumn = 0;  // plotter x of the next column
};
HpglState hpgl;

// "PU" or "PD" to x, y.
void penTo(const char* command, int x, int y) {
    putString(hpgl.stream, command, &hpgl.error);
    putNumberText(hpgl.stream, x, ",", &hpgl.error);
    putNumberText(hpgl.stream, y, ";", &hpgl.error);
}

int yOfRow(int row) { return screen_height() - 1 - row + hpgl.yOffset; }

// One plotter column for the pass with this code: the pen goes to the column's first row,
// then every run of inked pixels becomes a move to its first pixel and a stroke to its last.
void drawColumn(const uint8_t* column, int stripWidth, int passCode) {
    const int h = screen_height();
    const int first = hpgl.direction > 0 ? 0 : h - 1;
    const int stop = hpgl.direction > 0 ? h : -1;
    const int x = hpgl.plotColumn + hpgl.xOffset;
    penTo("PU", x, yOfRow(first));
    bool inRun = false;
    for (int row = first; row != stop; row += hpgl.direction) {
        const int value = column[row * stripWidth] & hpgl.shownBits;
        const bool inked = (value & 1) && (value & hpgl.penMask) == passCode;
        if (inked && !inRun) penTo("PU", x, yOfRow(row));
        if (!inked && inRun) penTo("PD", x, yOfRow(row - hpgl.direction));
        inRun = inked;
    }
    if (inRun) penTo("PD", x, yOfRow(stop - hpgl.direction));
    ++hpgl.plotColumn;
    hpgl.direction = -hpgl.direction;
}

void hpglWriteStrip(uint8_t* strip) {
    const StereoPass& pass = stereoPass;
    const int s = pass.stripWidth;
    const int direction = hpgl.direction, plotColumn = hpgl.plotColumn;
    for (int k = 0; k < hpgl.pens; ++k) {
        if (hpgl.pens > 1) {
            putString(hpgl.stream, "PU;SP", &hpgl.error);
            putNumberText(hpgl.stream, pen_table[k], ";", &hpgl.error);
        }
        // Every pen follows the same path.
        hpgl.direction = direction;
        hpgl.plotColumn = plotColumn;
        for (int j = 0; j < hpgl.xRepeat * s; ++j) drawColumn(strip + j / hpgl.xRepeat, s, 2 * k);
    }
    pass.showStripProgress(pass.stripIndex, 100);
}

// The two dots as filled rectangles in the upper half of the band above the picture.
void plotFusionDots() {
    const StereoPass& pass = stereoPass;
    const int top = screen_height() + pass.fusionLength + hpgl.yOffset - 1;
    putString(hpgl.stream, "SP1;", &hpgl.error);
    for (int strip : {pass.fusionStrip + 0, pass.fusionStrip + 1}) {
        const int x0 = hpgl.xRepeat * (strip * pass.stripWidth + pass.fusionColumn) + hpgl.xOffset;
        penTo("PU", x0, top);
        putString(hpgl.stream, "FT1;RA", &hpgl.error);
        putNumberText(hpgl.stream, x0 + pass.fusionWidth * hpgl.xRepeat, ",", &hpgl.error);
        putNumberText(hpgl.stream, top - pass.fusionLength / 2, ";", &hpgl.error);
    }
}

void hpglFinish() {
    if (hpgl.showFusionDots) plotFusionDots();
    putString(hpgl.stream, "PU0,0;", &hpgl.error);
    putString(hpgl.stream, "SP0;", &hpgl.error);  // the pen back in its stall
    putString(hpgl.stream, "PG;", &hpgl.error);
    // The last bytes reach the disk only when the file is closed: a failure there is a
    // failed output as well.
    if (hpgl.stream && dos::fclose(hpgl.stream) != 0) hpgl.error = 1;
    hpgl.stream = nullptr;
}


}  // namespace

int openHpgl(dos::File* stream, int format, int showFusionDots, int scaleToFit) {
    startDriver<hpgl>(stream, format, showFusionDots, scaleToFit, hpglWriteStrip, hpglFinish);
    hpgl.pens = 0;
    for (const PenRow& row : pen_rows)
        if (row.format == format) hpgl.pens = row.pens;
    if (hpgl.pens == 0) InternalError("hpgl", line_format);
    hpgl.penMask = (2 * hpgl.pens - 1) & ~1;
    hpgl.shownBits = shownColourBits();
    hpgl.xRepeat = screen_width() == 320 ? 2 : 1;
    hpgl.xExtent = hpgl.xRepeat * screen_width();
    hpgl.yExtent = screen_height() + (showFusionDots ? stereoPass.fusionLength : 0);
    hpgl.direction = -1;
    hpgl.plotColumn = 0;
    hpgl.xOffset = 0;
    hpgl.yOffset = 0;

    putString(stream, "IN;", &hpgl.error);
    putString(stream, "SC0,", &hpgl.error);
    putNumberText(stream, hpgl.xExtent - 1, ",0,", &hpgl.error);
    putNumberText(stream, hpgl.yExtent - 1, ";", &hpgl.error);
    putString(stream, "LT;PU;", &hpgl.error);
    putString(stream, "SP", &hpgl.error);
    putNumberText(stream, 1, ";", &hpgl.error);
    putString(stream, "PU0,0;", &hpgl.error);
    return 1;
}
