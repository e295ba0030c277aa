// The picture lies sideways on the page, as with the other printers: every data row of
// the image is one column of a strip, read from the picture's bottom row to its top
// row, and the rows follow the picture's columns down the page.
#include "output/postscript.h"

#include <cstddef>
#include <cstdint>

#include "core/internal_error.h"
#include "output/channel.h"
#include "output/output_driver.h"
#include "output/put.h"
#include "output/screen_palette.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

constexpr int format_black_white = 21, format_colour = 22;

// The driver's consistency checks, as "postscpt" reports them.
constexpr int line_format = 58;          // a format index that is not one of ours
constexpr int line_pixels_per_byte = 63;  // no whole pixel fits in a byte
constexpr int line_bits_per_pixel = 141;  // pixels that do not pack into whole bytes
constexpr int line_column_length = 152;  // a column that is not bytesPerColumn long
constexpr int line_dot_length = 164;     // a column with its dot band not bytesWithDot long

// The page, in points: the image's lower left corner and its size without the dots.
constexpr int page_left = 54, page_bottom = 72, page_top = 712;
constexpr int image_width = 480, image_height = 640;

// scaleToFit is kept; the image always fills its rectangle.
struct Driver : DriverHead {
    int strips = 0;      // strips received
    int bitsPerPixel = 1;
    bool colour = false;
    int pixelsPerByte = 8;
    int bytesPerColumn = 0, bytesWithDot = 0, bytesPerRow = 0, samplesPerRow = 0;
    int extra = 0;  // points added to the width for the dots
    uint8_t* row = nullptr;  // bytesWithDot bytes
    int bytePosition = 0, bitPosition = 0;
    uint8_t shownBits = 15;  // of a picture pixel's colour number, as the screen shows it
};
Driver ps;

// Shifts the low bitsPerPixel bits of `count` pixels (of the bits `keep` leaves) into the
// row from the low end of the current byte, bit 0 first, so that the first pixel's bit 0
// ends up in the byte's top bit (for colour: cyan, magenta, yellow, black, the order
// colorimage reads). A byte left partly filled is shifted up to fill it with zero bits.
// Bytes beyond the buffer are counted but not stored, so that the caller's length check
// catches them.
void pack(const uint8_t* source, std::ptrdiff_t step, int count, uint8_t keep) {
    unsigned current = 0;
    ps.bitPosition = 0;
    auto store = [&] {
        if (ps.bytePosition < ps.bytesWithDot) ps.row[ps.bytePosition] = static_cast<uint8_t>(current);
        ++ps.bytePosition;
        current = 0;
        ps.bitPosition = 0;
    };
    for (int i = 0; i < count; ++i, source += step)
        for (int bit = 0; bit < ps.bitsPerPixel; ++bit) {
            current = (current << 1) | ((*source & keep) >> bit & 1u);
            if (++ps.bitPosition == 8) store();
        }
    if (ps.bitPosition > 0) {
        current <<= 8 - ps.bitPosition;
        store();
    }
}

void putLine(const char* text) {
    putString(ps.stream, text, &ps.error);
    putString(ps.stream, "\r\n", &ps.error);
}

void putNumberLine(int value, const char* text) {
    putNumberText(ps.stream, value, text, &ps.error);
    putString(ps.stream, "\r\n", &ps.error);
}

void writeHeader() {
    const int right = page_left + image_width + ps.extra;
    putLine("%!PS");
    putString(ps.stream, "%%BoundingBox: ", &ps.error);
    putNumberText(ps.stream, page_left, " ", &ps.error);
    putNumberText(ps.stream, page_bottom, " ", &ps.error);
    putNumberText(ps.stream, right, " ", &ps.error);
    putNumberLine(page_top, "");
    putLine("%%Creator: Parvel Digitek, Inc.");
    putString(ps.stream, "%%Title: ", &ps.error);
    putLine(outputFileName);  // empty when the output goes to the printer
    putLine("gsave");
    putString(ps.stream, "/picstr ", &ps.error);
    putNumberLine(ps.bytesPerRow, " string def");
    // A set bit is ink in the black-and-white image; the colour image needs the same
    // turn, or colour 0 (black on the screen) would print as bare paper and 15 (white)
    // as solid black: the whole page a negative of the screen.
    putLine("{ 1 exch sub } settransfer");
    putNumberText(ps.stream, page_left, " ", &ps.error);
    putNumberLine(page_top, " moveto");
    putNumberText(ps.stream, right - page_left, " ", &ps.error);
    putNumberLine(image_height, " scale");
    putLine("0 -1 rmoveto");
    putLine("currentpoint translate");
    putNumberText(ps.stream, ps.samplesPerRow, " ", &ps.error);
    putNumberText(ps.stream, screen_width(), " ", &ps.error);
    putNumberLine(ps.colour ? ps.bitsPerPixel / 4 : ps.bitsPerPixel, "");
    putString(ps.stream, "[", &ps.error);
    putNumberText(ps.stream, ps.samplesPerRow, " 0 0 ", &ps.error);
    putNumberText(ps.stream, -screen_width(), " 0 ", &ps.error);
    putNumberLine(screen_width(), "]");
    putLine("{ currentfile picstr readhexstring pop }");
    if (ps.colour) {
        putLine("false 4");
        putLine("colorimage");
    } else {
        putLine("image");
    }
}

void writeStrip(uint8_t* strip) {
    if (ps.bitsPerPixel > 4 || 8 % ps.bitsPerPixel != 0) InternalError("postscpt", line_bits_per_pixel);
    const int width = stereoPass.stripWidth, height = screen_height();
    const bool dotStrip = ps.strips == stereoPass.fusionStrip || ps.strips == stereoPass.fusionStrip + 1;
    static const uint8_t blank = 0;
    for (int c = 0; c < width; ++c) {
        ps.bytePosition = 0;
        pack(strip + static_cast<std::ptrdiff_t>(height - 1) * width + c, -width, height, ps.shownBits);
        if (ps.bytePosition != ps.bytesPerColumn) InternalError("postscpt", line_column_length);
        if (ps.showFusionDots) {
            // Beyond the picture's top edge: blank, or the dot column's gap and mark.
            const int d = c - stereoPass.fusionColumn;
            if (dotStrip && d >= 0 && d < stereoPass.fusionWidth)
                pack(stereoPass.fusionPattern[d], 1, stereoPass.fusionLength, 0xFF);
            else
                pack(&blank, 0, stereoPass.fusionLength, 0xFF);
            if (ps.bytePosition != ps.bytesWithDot) InternalError("postscpt", line_dot_length);
        }
        for (int i = 0; i < ps.bytePosition; ++i) putHexByte(ps.stream, ps.row[i], &ps.error);
        putString(ps.stream, "\r\n", &ps.error);
    }
    stereoPass.showStripProgress(stereoPass.stripIndex, 100);
    ++ps.strips;
}

void finish() {
    putString(ps.stream, "grestore\r\n", &ps.error);
    putString(ps.stream, "showpage", &ps.error);
    putByte(ps.stream, 0x04, &ps.error);  // end of job, no line end
    // Closing writes what the stream still holds: a failure there is a failed write too.
    if (ps.stream && dos::fclose(ps.stream) != 0) ps.error = 1;
    ps.stream = nullptr;
    heap::free(ps.row);
    ps.row = nullptr;
}


}  // namespace

int openPostScript(dos::File* stream, int format, int showFusionDots, int scaleToFit) {
    ps = Driver{};
    startDriver<ps>(stream, format, showFusionDots, scaleToFit, writeStrip, finish);
    if (format == format_black_white) {
        ps.bitsPerPixel = 1;
        ps.colour = false;
    } else if (format == format_colour) {
        ps.bitsPerPixel = 4;
        ps.colour = true;
    } else {
        InternalError("postscpt", line_format);
    }
    ps.pixelsPerByte = 8 / ps.bitsPerPixel;
    if (ps.pixelsPerByte == 0) InternalError("postscpt", line_pixels_per_byte);
    const int ppb = ps.pixelsPerByte;
    ps.bytesPerColumn = (screen_height() + ppb - 1) / ppb;
    ps.bytesWithDot = ps.bytesPerColumn + (stereoPass.fusionLength + ppb - 1) / ppb;
    ps.bytesPerRow = showFusionDots ? ps.bytesWithDot : ps.bytesPerColumn;
    ps.samplesPerRow = ps.bytesPerRow * ppb;
    ps.extra = showFusionDots ? stereoPass.fusionExtra : 0;
    ps.shownBits = shownColourBits();
    ps.row = static_cast<uint8_t*>(heap::alloc(static_cast<std::size_t>(ps.bytesWithDot)));
    if (!ps.row) {
        int saved = 0;
        show_message_with_pointer(0, &saved);
        ps.error = 1;
        if (stream) dos::fclose(stream);
        ps.stream = nullptr;
        return 0;
    }
    writeHeader();
    return 1;
}
