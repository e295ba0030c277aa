// The strips arrive left to right but the file is ordered by rows, so the writer waits
// until the pass's ring of strip buffers is full (or the last strip is there) and then
// writes each row's part for that whole group of strips, seeking to its place.
#include "output/bitmap_writer.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/internal_error.h"
#include "output/bit_packing.h"
#include "platform/little_endian.h"
#include "output/channel.h"
#include "output/output_driver.h"
#include "output/pcx_writer.h"
#include "output/put.h"
#include "output/screen_palette.h"
#include "output/tiff_writer.h"
#include "platform/heap/heap.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

enum class Fusion : uint8_t { cut_in, band };  // blank blocks in the picture, or a band above it
enum class Converter : uint8_t { none, pcx, tiff };
// Where a pixel's lowest bit goes in its field: the plain bit maps keep their own order
// (lowest bit in the most significant place); PCX and TIFF readers expect the usual one.
enum class BitOrder : uint8_t { lowest_first, highest_first };

struct FormatRow {
    int format;
    uint8_t bitsPerPixel, planes;  // 0: those of the video mode
    Fusion fusion;
    Converter converter;
    BitOrder order;
    uint8_t photometric;  // of a TIFF
    bool screenBits;      // only the bits of a colour number that the screen shows
    bool inverted;        // 15 - colour number, for a grey that darkens as it grows
    uint8_t bandByte;  // the band's background and its two dots (band formats)
    uint8_t dotByte;
};
constexpr std::array<FormatRow, 7> format_rows = {{
    // format, bits, planes, fusion, converter, bit order, photometric, screen bits,
    // inverted, band, dots
    {1, 1, 1, Fusion::cut_in, Converter::none, BitOrder::lowest_first, tiff_white_is_zero, false, false, 0, 0},
    {2, 4, 1, Fusion::cut_in, Converter::none, BitOrder::lowest_first, tiff_white_is_zero, true, false, 0, 0},
    {3, 4, 4, Fusion::cut_in, Converter::none, BitOrder::lowest_first, tiff_white_is_zero, true, false, 0, 0},
    {18, 0, 0, Fusion::cut_in, Converter::pcx, BitOrder::highest_first, tiff_white_is_zero, false, false, 0, 0},
    // Ink where bit 0 is set, white is zero: a light band with dark dots, as on paper.
    {24, 1, 1, Fusion::band, Converter::tiff, BitOrder::highest_first, tiff_white_is_zero, false, false, 0x00, 0xFF},
    // The screen's colour numbers and colours; the band in white, the dots in colour 0.
    {25, 4, 1, Fusion::band, Converter::tiff, BitOrder::highest_first, tiff_palette, true, false, 0xFF, 0x00},
    // Colour number 0 white to 15 black. Stored as "black is zero" (15 - number), which
    // every reader shows alike; some ignore "white is zero" at 4 bits.
    {26, 4, 1, Fusion::band, Converter::tiff, BitOrder::highest_first, tiff_black_is_zero, true, true, 0xFF, 0x00},
}};
static_assert(format_rows.size() == 7);

constexpr int max_planes = 4;

struct Writer {
    dos::File* stream = nullptr;
    const FormatRow* row = nullptr;
    uint16_t error = 0;
    bool cutIn = false, band = false;
    unsigned planes = 0, planeBits = 0, pixelsPerByte = 0, planeRowBytes = 0;
    uint8_t* rowBuffers = nullptr;  // planes x planeRowBytes
    uint32_t dataStart = 0;
    long position = -1;  // where the stream stands, -1 when not known
    unsigned stripsReceived = 0;
    // The field each pixel byte gives in plane k.
    uint8_t fields[max_planes][256] = {};
    // What each pixel byte becomes for extractBits: every plane's field in turn from the
    // low bits up, each lowest bit first, so that successive calls pack planes 0, 1, ...
    uint8_t packed[256] = {};
    std::array<uint8_t, 1024> pixelRow{};  // one strip's row of those bytes
    char tempName[output_file_name_size] = {};
};
Writer writer;

unsigned reverseBits(unsigned v, unsigned bits) {
    unsigned r = 0;
    for (unsigned i = 0; i < bits; ++i) r |= ((v >> i) & 1u) << (bits - 1 - i);
    return r;
}

void buildFields(uint8_t valueMask) {
    Writer& w = writer;
    const unsigned fieldMask = (1u << w.planeBits) - 1;
    for (unsigned k = 0; k < w.planes; ++k)
        for (unsigned v = 0; v < 256; ++v) {
            const unsigned value = w.row->inverted ? 15 - (v & valueMask) : v & valueMask;
            unsigned f = (value >> (k * w.planeBits)) & fieldMask;
            if (w.row->order == BitOrder::lowest_first) f = reverseBits(f, w.planeBits);
            w.fields[k][v] = static_cast<uint8_t>(f);
        }
    for (unsigned v = 0; v < 256; ++v) {
        unsigned t = 0;
        for (unsigned k = 0; k < w.planes; ++k) t |= reverseBits(w.fields[k][v], w.planeBits) << (k * w.planeBits);
        w.packed[v] = static_cast<uint8_t>(t);
    }
}

void writeAt(uint32_t offset, const uint8_t* bytes, std::size_t n) {
    Writer& w = writer;
    if (w.error) return;
    // A seek flushes the stream's buffer, so none is made where the stream stands.
    if (w.position != static_cast<long>(offset) && dos::fseek(w.stream, static_cast<long>(offset), SEEK_SET) != 0) {
        w.error = 1;
        return;
    }
    putBlock(bytes, 1, n, w.stream, &w.error);
    w.position = static_cast<long>(offset + n);
}

// The band above a TIFF picture: dots in the top half of its rows, a gap below them.
void writeBand() {
    Writer& w = writer;
    const StereoPass& p = stereoPass;
    const unsigned ppb = w.pixelsPerByte;
    const unsigned width = static_cast<unsigned>(screen_width());
    const unsigned x0 = p.stripWidth * p.fusionStrip + p.fusionColumn;
    if (w.planes != 1) InternalError("bitmap", __LINE__);
    if (x0 % ppb || p.fusionWidth % ppb || width % ppb) InternalError("bitmap", __LINE__);
    // In the palette format the band's white is the screen's highest colour number.
    uint8_t background = w.row->bandByte;
    if (w.row->photometric == tiff_palette) background &= static_cast<uint8_t>(w.fields[0][0xFF] << 4 | w.fields[0][0xFF]);
    const unsigned rowBytes = width / ppb;
    const unsigned dotStart[2] = {x0 / ppb, (x0 + p.stripWidth) / ppb};
    for (unsigned y = 0; y < p.fusionLength; ++y)
        for (unsigned i = 0; i < rowBytes; ++i) {
            bool dot = false;
            if (y < p.fusionLength / 2u)
                for (unsigned start : dotStart) dot = dot || (i >= start && i < start + p.fusionWidth / ppb);
            const uint8_t b = dot ? w.row->dotByte : background;
            putBlock(&b, 1, 1, w.stream, &w.error);
        }
    w.dataStart += static_cast<uint32_t>(rowBytes) * p.fusionLength;
}

void writeBitmapStrip(uint8_t*) {
    Writer& w = writer;
    StereoPass& p = stereoPass;
    ++w.stripsReceived;
    const unsigned s = p.stripIndex, ring = p.stripBufferCount;
    const unsigned g = s % ring, first = s - g;
    const unsigned width = static_cast<unsigned>(screen_width()), height = static_cast<unsigned>(screen_height());
    const unsigned stripCount = width / p.stripWidth;
    if ((g + 1 == ring || s + 1 == stripCount) && !w.error) {
        const unsigned fieldsPerByte = 8 / w.planeBits;
        const unsigned partBytes = p.stripWidth / fieldsPerByte;
        if ((g + 1) * partBytes > w.planeRowBytes) InternalError("bitmap", __LINE__);
        uint8_t* const* group = p.stripBuffers + (ring - 1 - g);  // strips first .. s
        const unsigned rowBytes = width / w.pixelsPerByte, planeBytes = width / fieldsPerByte;
        const unsigned tenth = height / 10;
        if (p.stripWidth > w.pixelRow.size()) InternalError("bitmap", __LINE__);
        for (unsigned i = 0; i < height; ++i) {
            for (unsigned j = 0; j <= g; ++j) {
                // The strip's row through the table (the pass's strip stays as it is),
                // then its planes packed one after another.
                const uint8_t* pixels = group[j] + i * p.stripWidth;
                for (unsigned x = 0; x < p.stripWidth; ++x) w.pixelRow[x] = w.packed[pixels[x]];
                const unsigned strip = first + j;
                const bool cut = w.cutIn && (strip == p.fusionStrip || strip == p.fusionStrip + 1u) && i < p.fusionLength / 2u;
                for (unsigned k = 0; k < w.planes; ++k) {
                    uint8_t* part = w.rowBuffers + k * w.planeRowBytes + j * partBytes;
                    extractBits(part, w.pixelRow.data(), p.stripWidth, w.planeBits);
                    if (cut) std::memset(part + p.fusionColumn / fieldsPerByte, 0, p.fusionWidth / fieldsPerByte);
                }
            }
            for (unsigned k = 0; k < w.planes; ++k)
                writeAt(w.dataStart + i * rowBytes + k * planeBytes + first * partBytes,
                        w.rowBuffers + k * w.planeRowBytes, (g + 1) * partBytes);
            if (tenth && (i + 1) % tenth == 0) p.showStripProgress(static_cast<int>(s), static_cast<int>((i + 1) * 10 / tenth));
        }
    }
    p.showStripProgress(static_cast<int>(s), 100);
}

// A file that must not stay: removed, or where that is refused emptied, so that no
// bit map is left under the name of a PCX or TIFF file.
void discard(const char* name) {
    if (dos::remove(name)) return;
    if (dos::File* f = dos::fopen(name, "wb")) dos::fclose(f);
}

void finishBitmap() {
    Writer& w = writer;
    heap::free(w.rowBuffers);
    w.rowBuffers = nullptr;
    if (w.stream && dos::fclose(w.stream) != 0) w.error = 1;
    w.stream = nullptr;
    // When the pass stopped part way the file lacks strips: it is as good as a failed
    // write, and the pass removes it.
    const unsigned strips = static_cast<unsigned>(screen_width()) / stereoPass.stripWidth;
    if (w.stripsReceived != strips) w.error = 1;
    if (w.row->converter == Converter::none || w.error) return;
    // Converter failures are reported by the converters themselves, once; the error flag
    // stays as it is.
    if (!dos::rename(outputFileName, w.tempName)) {
        show_message_with_pointer(6);
        discard(outputFileName);
        return;
    }
    if (w.row->converter == Converter::pcx)
        convertToPcx(outputFileName, w.tempName);
    else
        convertToTiff(outputFileName, w.tempName, w.row->photometric);
    dos::remove(w.tempName);
}

int bitmapErrorStatus() { return writer.error; }

}  // namespace

int openBitmapWriter(dos::File* stream, int format, int showFusionDots, int /*scaleToFit*/) {
    Writer& w = writer;
    w.stream = stream;
    w.error = 0;
    w.row = nullptr;
    for (const FormatRow& r : format_rows)
        if (r.format == format) w.row = &r;
    if (!w.row) InternalError("bitmap", __LINE__);
    StereoPass& p = stereoPass;
    p.writeStrip = writeBitmapStrip;
    p.finish = finishBitmap;
    p.errorStatus = bitmapErrorStatus;
    const unsigned bits = w.row->bitsPerPixel ? w.row->bitsPerPixel : static_cast<unsigned>(video_bits_per_pixel());
    w.planes = w.row->planes ? w.row->planes : static_cast<unsigned>(video_planes());
    if (bits == 0 || w.planes == 0 || w.planes > max_planes || bits % w.planes) InternalError("bitmap", __LINE__);
    w.planeBits = bits / w.planes;
    w.pixelsPerByte = 8 % bits ? 0 : 8 / bits;
    if (w.pixelsPerByte == 0) InternalError("bitmap", __LINE__);
    w.cutIn = showFusionDots && w.row->fusion == Fusion::cut_in;
    w.band = showFusionDots && w.row->fusion == Fusion::band;
    w.stripsReceived = 0;
    w.position = -1;
    const unsigned width = static_cast<unsigned>(screen_width());
    w.planeRowBytes = width / w.pixelsPerByte / w.planes;
    buildFields(w.row->screenBits ? shownColourBits() : 0x0F);

    w.rowBuffers = static_cast<uint8_t*>(heap::alloc(std::size_t{w.planes} * w.planeRowBytes));
    if (!w.rowBuffers) {
        show_message_with_pointer(0);
        w.error = 1;
        if (w.stream) dos::fclose(w.stream);
        w.stream = nullptr;
        return 0;
    }
    w.tempName[0] = '\0';
    if (w.row->converter != Converter::none) {
        pathBesideOutput(w.tempName, bitmap_temp_file, bitmap_temp_extension);
        dos::remove(w.tempName);
    }
    uint8_t header[6];
    put_le16(header, static_cast<unsigned>(screen_height()) + (w.band ? p.fusionLength : 0u));
    put_le16(header + 2, width);
    header[4] = static_cast<uint8_t>(bits);
    header[5] = static_cast<uint8_t>(w.planes);
    putBlock(header, sizeof header, 1, w.stream, &w.error);
    w.dataStart = sizeof header;
    if (w.band) writeBand();
    w.position = -1;
    return 1;
}
