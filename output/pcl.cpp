// HP PCL raster output. Each strip column becomes one raster row that runs from the
// picture's bottom row to its top row, so the page's vertical direction follows the
// picture's horizontal axis; each picture pixel becomes dotRepeat dots along the row and
// rowRepeat identical rows. The fusion dots are appended beyond the picture's top edge.
#include "output/pcl.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/internal_error.h"
#include "output/output_driver.h"
#include "output/put.h"
#include "platform/heap/heap.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

// The lines this module reports to InternalError; users quote them, so they are fixed.
constexpr int line_laser_format = 112;      // openPcl for a row other than 10 and 11
constexpr int line_laser_resolution = 128;  // a resolution other than 75, 150 and 300
constexpr int line_thinkjet_format = 167;   // openThinkJet for a row other than 12
constexpr int line_thinkjet_resolution = 171;
constexpr int line_picture_length = 232;    // a packed column that is not rowBytes long
constexpr int line_dot_length = 241;        // a column with its dot not rowBytesWithDot

constexpr int format_deskjet = 10, format_laserjet = 11, format_thinkjet = 12;

// Byte sequences; the numbers between a prefix and its letter are decimal text.
constexpr char end_raster[] = "\x1b*rB";
constexpr char reset[] = "\x1b" "E";
constexpr char resolution_prefix[] = "\x1b*t";      // resolution "R"
constexpr char position_prefix[] = "\x1b*p";        // x "x" y "Y"
constexpr char start_raster_at_cursor[] = "\x1b*r1A";
constexpr char start_raster_thinkjet[] = "\x1b*rA";
constexpr char raster_width_prefix[] = "\x1b*r";    // width "S"
constexpr char raster_row_prefix[] = "\x1b*b";      // length "W", then the data

struct HeightRepeat {
    int height, dotRepeat;
};
constexpr HeightRepeat scaled_dot_repeats[] = {
    // picture height, dots per pixel along the raster row when scaled to fit
    {200, 5},
    {348, 3},
    {350, 3},
};
static_assert(std::size(scaled_dot_repeats) == 3);
constexpr int scaled_dot_repeat_otherwise = 2;

// The page is centred in an area of 8 by 10 inches, in units of 1/300 inch.
constexpr long page_width_units = 2400, page_height_units = 3000, units_per_inch = 300;

constexpr int thinkjet_margin_base = 1056;  // top margin: (1056 - width) / 32 line feeds
constexpr int thinkjet_margin_step = 32;
constexpr int thinkjet_width_per_75dpi = 640;

struct PclState : DriverHead {
    int stripCount = 0;  // strips received so far
    int resolution = 150, dotRepeat = 2, rowRepeat = 2;
    int rowBytes = 0, rowBytesWithDot = 0;
    uint8_t* rows = nullptr;  // rowRepeat row buffers of rowBytesWithDot bytes each
    int position = 0;         // the byte being filled in every row buffer
    int bits = 0;             // bits already shifted into it
    uint8_t partial = 0;      // that byte while it fills
};
PclState pcl;

void storeBit(int bit) {
    pcl.partial = static_cast<uint8_t>((pcl.partial << 1) | bit);
    if (++pcl.bits < 8) return;
    for (int r = 0; r < pcl.rowRepeat; ++r) pcl.rows[r * pcl.rowBytesWithDot + pcl.position] = pcl.partial;
    ++pcl.position;
    pcl.bits = 0;
    pcl.partial = 0;
}

// Bit 0 of count bytes, from source on and then every step bytes, each dotRepeat times
// into every row buffer; a partly filled last byte is completed with zero bits.
void pack(const uint8_t* source, std::ptrdiff_t step, int count) {
    for (int i = 0; i < count; ++i) {
        const int bit = source[i * step] & 1;
        for (int d = 0; d < pcl.dotRepeat; ++d) storeBit(bit);
    }
    while (pcl.bits != 0) storeBit(0);
}

void pclWriteStrip(uint8_t* strip) {
    const StereoPass& pass = stereoPass;
    const int s = pass.stripWidth, h = screen_height();
    const bool dotStrip = pcl.showFusionDots &&
                          (pcl.stripCount == pass.fusionStrip || pcl.stripCount == pass.fusionStrip + 1);
    for (int c = 0; c < s; ++c) {
        pcl.position = 0;
        pcl.bits = 0;
        pcl.partial = 0;
        pack(strip + static_cast<std::ptrdiff_t>(h - 1) * s + c, -s, h);  // bottom row first
        if (pcl.position != pcl.rowBytes) InternalError("pcl", line_picture_length);
        const int d = c - pass.fusionColumn;
        if (dotStrip && d >= 0 && d < pass.fusionWidth) {
            pack(pass.fusionPattern[d], 1, pass.fusionLength);
            if (pcl.position != pcl.rowBytesWithDot) InternalError("pcl", line_dot_length);
        }
        for (int r = 0; r < pcl.rowRepeat; ++r) {
            putString(pcl.stream, raster_row_prefix, &pcl.error);
            putNumberText(pcl.stream, pcl.position, "W", &pcl.error);
            putBlock(pcl.rows + r * pcl.rowBytesWithDot, static_cast<std::size_t>(pcl.position), 1, pcl.stream,
                     &pcl.error);
        }
    }
    pass.showStripProgress(pass.stripIndex, 100);
    ++pcl.stripCount;
}

void pclFinish() {
    putString(pcl.stream, end_raster, &pcl.error);
    putString(pcl.stream, reset, &pcl.error);  // ejects the page
    // The last bytes reach the disk only when the file is closed: a failure there is a
    // failed output as well.
    if (pcl.stream && dos::fclose(pcl.stream) != 0) pcl.error = 1;
    pcl.stream = nullptr;
    heap::free(pcl.rows);
    pcl.rows = nullptr;
}


// The first steps of both open operations: the driver's state, its operations in the
// pass, and the repeats for the picture size at 150 dpi.
void start(dos::File* stream, int format, int showFusionDots, int scaleToFit) {
    startDriver<pcl>(stream, format, showFusionDots, scaleToFit, pclWriteStrip, pclFinish);
    pcl.stripCount = 0;
    pcl.rows = nullptr;

    pcl.resolution = 150;
    pcl.dotRepeat = 2;
    pcl.rowRepeat = 2;
    if (!scaleToFit) return;
    pcl.rowRepeat = screen_width() == 320 ? 4 : 2;
    pcl.dotRepeat = scaled_dot_repeat_otherwise;
    for (const HeightRepeat& row : scaled_dot_repeats)
        if (row.height == screen_height()) pcl.dotRepeat = row.dotRepeat;
}

// The row buffers. Without them: message 0, the error flag set and the stream closed.
bool allocateRows() {
    const int dotBytes = (stereoPass.fusionLength * pcl.dotRepeat + 7) / 8;
    pcl.rowBytes = (screen_height() * pcl.dotRepeat + 7) / 8;
    pcl.rowBytesWithDot = pcl.rowBytes + dotBytes;
    pcl.rows = static_cast<uint8_t*>(heap::alloc(static_cast<std::size_t>(pcl.rowBytesWithDot) * pcl.rowRepeat));
    if (pcl.rows) return true;
    int saved = 0;
    show_message_with_pointer(0, &saved);
    pcl.error = 1;
    if (pcl.stream) dos::fclose(pcl.stream);
    pcl.stream = nullptr;
    return false;
}

}  // namespace

int openPcl(dos::File* stream, int format, int showFusionDots, int scaleToFit) {
    if (format != format_deskjet && format != format_laserjet) InternalError("pcl", line_laser_format);
    start(stream, format, showFusionDots, scaleToFit);
    // Even repeats at 150 dpi print the same page at 75 dpi with half the data.
    if (pcl.resolution == 150 && pcl.dotRepeat % 2 == 0 && pcl.rowRepeat % 2 == 0) {
        pcl.resolution = 75;
        pcl.dotRepeat /= 2;
        pcl.rowRepeat /= 2;
    }
    if (pcl.resolution != 75 && pcl.resolution != 150 && pcl.resolution != 300)
        InternalError("pcl", line_laser_resolution);
    if (!allocateRows()) return 0;

    const long across = long{pcl.dotRepeat} * screen_height() * units_per_inch / pcl.resolution;
    const long down = long{pcl.rowRepeat} * screen_width() * units_per_inch / pcl.resolution;
    const int x = static_cast<int>((page_width_units - across) / 2);
    const int y = static_cast<int>((page_height_units - down) / 2);
    putString(stream, end_raster, &pcl.error);
    putString(stream, reset, &pcl.error);
    putString(stream, resolution_prefix, &pcl.error);
    putNumberText(stream, pcl.resolution, "R", &pcl.error);
    putString(stream, position_prefix, &pcl.error);
    putNumberText(stream, x, "x", &pcl.error);
    putNumberText(stream, y, "Y", &pcl.error);
    putString(stream, start_raster_at_cursor, &pcl.error);
    return 1;
}

int openThinkJet(dos::File* stream, int format, int showFusionDots, int scaleToFit) {
    if (format != format_thinkjet) InternalError("pcl", line_thinkjet_format);
    start(stream, format, showFusionDots, scaleToFit);
    if (pcl.resolution == 300) InternalError("pcl", line_thinkjet_resolution);
    // The ThinkJet's rows are half as far apart as 150 dpi rows; the resolution only sets
    // the raster width, and no resolution sequence is sent.
    if (pcl.resolution == 150) pcl.rowRepeat /= 2;
    if (!allocateRows()) return 0;

    putString(stream, reset, &pcl.error);
    for (int i = (thinkjet_margin_base - screen_width()) / thinkjet_margin_step; i > 0; --i)
        putByte(stream, '\n', &pcl.error);
    putString(stream, start_raster_thinkjet, &pcl.error);
    putString(stream, raster_width_prefix, &pcl.error);
    putNumberText(stream, pcl.resolution / 75 * thinkjet_width_per_75dpi, "S", &pcl.error);
    return 1;
}
