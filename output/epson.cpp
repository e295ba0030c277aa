// The Epson-family driver. A print line carries 8 strip columns (4 when every column
// takes two pins) across the pins and the picture's rows along the line, bottom row
// first, so the page holds the picture turned a quarter: its left edge at the top of the
// paper. The rows of the family differ only in the table below.
#include "output/epson.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "core/internal_error.h"
#include "output/output_driver.h"
#include "output/put.h"
#include "output/screen_palette.h"
#include "video/video_modes.h"

namespace {

// The fixed byte sequences (ESC 1Bh, CR 0Dh, LF 0Ah, CAN 18h). Each keeps its length,
// since "ESC r" with colour 0 carries a zero byte.
constexpr std::string_view resetEx{"\x1b#\r", 3};              // cancel MSB control
constexpr std::string_view clearLine{"\x18\r", 2};             // CAN: drop a half line
constexpr std::string_view init{"\x1b@", 2};
constexpr std::string_view thinkJetSpacing{"\x1b" "A\x08", 3}; // one band per line feed
constexpr std::string_view feed9{"\r\x1bJ\x18", 4};            // 24 feed units: one band
constexpr std::string_view feedCr{"\r\x1bJ\x18\r", 5};
constexpr std::string_view feedResetEx{"\x1b#\r\x1b@", 5};
constexpr std::string_view newLine{"\r\n", 2};
constexpr std::string_view bitImage9{"\x1bL", 2};              // 120 dots an inch, 8 pins
constexpr std::string_view bitImage24{"\x1b*!", 3};            // mode 33: 120 dots an inch, 24 pins
constexpr std::string_view none{};

// Colour selection: ESC "r" and the colour. Black is colour 0 itself: the colour
// printers take 0 to 6 there, so the digit "0" (30h) would leave the last colour on.
constexpr std::string_view selectColour{"\x1br", 2};
constexpr uint8_t black = 0;
constexpr std::array<uint8_t, 4> passColours = {1, 2, 4, 6};  // magenta, cyan, yellow, green
// A colour no pixel's low three bits can equal: the blank margin.
constexpr int noColour = 8;
// The fusion marks are printed with this colour, which every 0FFh pattern byte matches.
constexpr int dotColour = 7;

using Sequence = std::array<std::string_view, 2>;

struct EpsonRow {
    int format;
    bool leadingCr;            // a CR before the start sequence
    Sequence start;            // after the CR: reset and modes
    Sequence lineEnd;          // feed one band, back to the left
    std::string_view graphics; // the bit-image command, before nL nH
    bool pins24;               // three pins a picture pin, three bytes a dot column
    int passes;                // 4 colour passes, or 1
    int linesPerPage;          // L: print lines on a page
    int lineWidth;             // W: dots on a print line
    int dotRepeat350;          // dots a row on 348 or 350 rows when scaled to fit
    bool initAtEnd;            // reset again before the form feed
};

constexpr std::array<EpsonRow, 11> epsonRows = {{
    // format, leading CR, start, line end, graphics, 24 pins, passes, L, W, dots at 350, init at end
    {4, true, {resetEx, init}, {feedCr, feedResetEx}, bitImage9, false, 1, 90, 960, 2, false},    // Epson EX
    {5, true, {clearLine, init}, {feed9, clearLine}, bitImage9, false, 1, 90, 960, 2, false},     // Epson FX
    {6, true, {init, none}, {feedCr, none}, bitImage24, true, 1, 75, 960, 2, false},              // Epson LQ
    {7, true, {init, none}, {feedCr, none}, bitImage24, true, 4, 75, 960, 2, false},              // Epson LQ (color)
    {8, true, {clearLine, init}, {feed9, clearLine}, bitImage9, false, 1, 90, 960, 2, false},     // Epson MX
    {9, true, {resetEx, init}, {feedCr, feedResetEx}, bitImage9, false, 1, 90, 960, 2, false},    // Epson RX
    {13, true, {init, thinkJetSpacing}, {newLine, none}, bitImage9, false, 1, 120, 1280, 3, true}, // ThinkJet (Alt)
    {14, true, {clearLine, none}, {feed9, clearLine}, bitImage9, false, 1, 90, 960, 2, false},    // IBM Graphics
    {15, false, {clearLine, none}, {feed9, clearLine}, bitImage9, false, 1, 90, 960, 2, false},   // IBM Proprinter
    {16, false, {clearLine, none}, {feed9, clearLine}, bitImage9, false, 4, 90, 960, 2, false},   // IBM Pro. (color)
    {23, true, {init, none}, {feedCr, init}, bitImage9, false, 1, 90, 960, 2, false},             // Star NX
}};
static_assert(epsonRows.size() == 11);

// InternalError lines of this module.
constexpr int line_foreign_format = 142;
constexpr int line_negative_margin = 167;
constexpr int line_strip_width = 231;

struct EpsonState : DriverHead {
    const EpsonRow* row = nullptr;
    int stripCount = 0;      // strips received so far
    int pinRepeat = 1;       // pins a picture column
    int columnsPerLine = 8;  // strip columns a print line carries
    int dotRepeat = 2;       // dot columns a picture row
    int topMargin = 0;       // print lines fed before the first strip
    int leftMargin = 0;      // blank rows at the start of every print line
    uint8_t shownBits = 15;  // of a pixel's colour number, as the screen shows it
};
EpsonState state;

void putSequence(std::string_view bytes) {
    for (char b : bytes) putByte(state.stream, static_cast<uint8_t>(b), &state.error);
}

void putSequence(const Sequence& parts) {
    for (std::string_view part : parts) putSequence(part);
}

void putColour(uint8_t colour) {
    putSequence(selectColour);
    putByte(state.stream, colour, &state.error);
}

// One bit-image command of `count` dot positions for one print line in one colour.
// pixel(i, k) is the picture byte of position i on pin group k (k = 0 the top pins).
template <class Pixel>
void graphicsLine(int count, int colour, Pixel pixel) {
    const EpsonState& s = state;
    const bool mono = s.row->passes == 1;
    const int n = count * s.dotRepeat;
    putSequence(s.row->graphics);
    putByte(s.stream, n & 0xFF, &state.error);
    putByte(s.stream, n >> 8, &state.error);
    for (int i = 0; i < count; ++i) {
        uint32_t pins = 0;
        for (int k = 0; k < s.columnsPerLine; ++k) {
            const uint8_t byte = pixel(i, k);
            const uint32_t bit = mono ? (byte & 1u) : ((byte & 7) == colour ? 1u : 0u);
            for (int r = 0; r < s.pinRepeat; ++r) pins = s.row->pins24 ? (pins << 3) | (bit * 7) : (pins << 1) | bit;
        }
        for (int r = 0; r < s.dotRepeat; ++r) {
            if (s.row->pins24) {
                putByte(s.stream, static_cast<uint8_t>(pins >> 16), &state.error);
                putByte(s.stream, static_cast<uint8_t>(pins >> 8), &state.error);
            }
            putByte(s.stream, static_cast<uint8_t>(pins), &state.error);
        }
    }
}

void writeEpsonStrip(uint8_t* strip) {
    EpsonState& s = state;
    const int width = stereoPass.stripWidth, height = screen_height();
    if (width % 8 != 0) InternalError("epson", line_strip_width);
    const bool fusionStrip = s.showFusionDots && (s.stripCount == stereoPass.fusionStrip ||
                                                  s.stripCount == stereoPass.fusionStrip + 1);
    for (int c = 0; c < width; c += s.columnsPerLine) {
        const int d = c - stereoPass.fusionColumn;
        const bool carriesDot = fusionStrip && d >= 0 && d < stereoPass.fusionWidth;
        int dotStart = 0, dotLength = stereoPass.fusionLength, pictureLength = height;
        // A line that fills the whole width makes room for the solid half of the dot by
        // leaving out the picture's top rows; the blank half is not printed.
        if (carriesDot && s.leftMargin == 0) {
            dotStart = stereoPass.fusionLength / 2;
            dotLength = stereoPass.fusionLength / 2;
            pictureLength = height - stereoPass.fusionLength / 2;
        }
        const uint8_t* bottom = strip + static_cast<std::ptrdiff_t>(height - 1) * width + c;
        for (int p = 0; p < s.row->passes; ++p) {
            if (s.row->passes > 1) putColour(passColours[static_cast<std::size_t>(p)]);
            if (s.leftMargin > 0) graphicsLine(s.leftMargin, noColour, [](int, int) -> uint8_t { return 0; });
            graphicsLine(pictureLength, p, [&](int i, int k) {
                return static_cast<uint8_t>(bottom[k - static_cast<std::ptrdiff_t>(i) * width] & s.shownBits);
            });
            if (carriesDot && p == 0) {
                if (s.row->passes > 1) putColour(black);
                // Successive pattern bytes along the line, successive dot columns
                // across the pins.
                graphicsLine(dotLength, dotColour,
                             [&](int i, int k) { return stereoPass.fusionPattern[d + k][dotStart + i]; });
            }
            if (p < s.row->passes - 1) putByte(s.stream, '\r', &s.error);  // overprint the line
        }
        putSequence(s.row->lineEnd);
    }
    stereoPass.showStripProgress(stereoPass.stripIndex, 100);
    ++s.stripCount;
}

void finishEpson() {
    EpsonState& s = state;
    if (s.row->passes > 1) putColour(black);
    if (s.row->initAtEnd) putSequence(init);
    putByte(s.stream, '\f', &s.error);
    // The stream's last buffer is written only now: a failure there is a failed output.
    if (s.stream && dos::fclose(s.stream) != 0) s.error = 1;
    s.stream = nullptr;
}


const EpsonRow* rowOf(int format) {
    for (const EpsonRow& row : epsonRows)
        if (row.format == format) return &row;
    return nullptr;
}

// Pins and dots per picture pixel, and the margins that centre the picture on the page.
void pageArithmetic(int scaleToFit) {
    EpsonState& s = state;
    const int width = screen_width(), height = screen_height();
    s.pinRepeat = scaleToFit && width == 320 ? 2 : 1;
    s.dotRepeat = 2;
    if (scaleToFit && height == 200) s.dotRepeat = 4;
    if (scaleToFit && (height == 348 || height == 350)) s.dotRepeat = s.row->dotRepeat350;
    s.columnsPerLine = 8 / s.pinRepeat;
    s.topMargin = (s.row->linesPerPage - width / s.columnsPerLine) / 2;
    if (s.topMargin < 0) s.topMargin = 0;
    // A picture longer than the print line would be cut by the printer.
    const int spare = s.row->lineWidth / s.dotRepeat - height;
    if (spare < 0) InternalError("epson", line_negative_margin);
    s.leftMargin = spare / 2;
}

}  // namespace

int openEpson(dos::File* stream, int format, int showFusionDots, int scaleToFit) {
    const EpsonRow* row = rowOf(format);
    if (!row) InternalError("epson", line_foreign_format);
    state = EpsonState{};
    startDriver<state>(stream, format, showFusionDots, scaleToFit, writeEpsonStrip, finishEpson);
    state.row = row;
    pageArithmetic(scaleToFit);
    state.shownBits = shownColourBits();

    if (row->leadingCr) putByte(stream, '\r', &state.error);
    putSequence(row->start);
    for (int i = 0; i < state.topMargin; ++i) putSequence(row->lineEnd);
    return 1;
}
