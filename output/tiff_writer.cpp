// TIFF 6.0 baseline from the bitmap writer's temporary file: a fixed 530-byte block of
// header, directory, texts, resolutions and colour map, then the strip arrays and rows.
#include "output/tiff_writer.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "core/internal_error.h"
#include "platform/little_endian.h"
#include "output/bitmap_conversion.h"
#include "output/screen_palette.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "ui/messages.h"

namespace {

constexpr std::size_t block_size = 530;  // everything before the strip arrays
constexpr std::size_t buffer_size = 4096;
constexpr uint32_t offsets_pos = 530;
constexpr uint32_t software_pos = 218, description_pos = 258, host_pos = 398;
constexpr uint32_t xres_pos = 418, yres_pos = 426, colour_map_pos = 434;
constexpr uint16_t entry_count = 17;

constexpr char software[] = "Parvel Digitek, Inc. 3-D Stereogram";
constexpr char description[] =
    "Focus a couple of feet behind the screen and with \r\npractice you will be able to see a 3-D image.\r\n";
constexpr char host_computer[] = "IBM PC family";
static_assert(sizeof software <= 40 && sizeof description <= 140 && sizeof host_computer <= 20);

enum : uint16_t { ascii = 2, short_type = 3, long_type = 4, rational = 5 };

struct Picture {
    uint16_t height, width;
    uint8_t bits;
};

// The 530 bytes before the strip arrays.
void buildBlock(uint8_t* b, const Picture& p, const TiffStrips& s, int photometric) {
    std::memset(b, 0, block_size);
    b[0] = b[1] = 'I';
    put_le16(b + 2, 42);
    put_le32(b + 4, 8);
    put_le16(b + 8, entry_count);
    // 16-bit values sit in the low half of the value field. An array of at most four
    // bytes lives in the field itself; the copies at 530 and countsPos stay all the same.
    uint32_t offsetsValue = s.strips == 1 ? s.dataPos : offsets_pos;
    uint32_t countsValue = s.countsPos;
    if (s.strips <= 2) countsValue = s.strips == 1 ? s.lastStripBytes : s.stripBytes | uint32_t{s.lastStripBytes} << 16;
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const std::array<Entry, entry_count> entries = {{
        // tag, type, count, value or offset
        {254, long_type, 1, 0},                       // NewSubfileType
        {256, short_type, 1, p.width},                // ImageWidth
        {257, short_type, 1, p.height},               // ImageLength
        {258, short_type, 1, p.bits},                 // BitsPerSample
        {259, short_type, 1, 1},                      // Compression: none
        {262, short_type, 1, static_cast<uint32_t>(photometric)},  // PhotometricInterpretation
        {270, ascii, 140, description_pos},           // ImageDescription
        {273, long_type, s.strips, offsetsValue},     // StripOffsets
        {277, short_type, 1, 1},                      // SamplesPerPixel
        {278, short_type, 1, s.rowsPerStrip},         // RowsPerStrip
        {279, short_type, s.strips, countsValue},     // StripByteCounts
        {282, rational, 1, xres_pos},                 // XResolution
        {283, rational, 1, yres_pos},                 // YResolution
        {296, short_type, 1, 2},                      // ResolutionUnit: inch
        {305, ascii, 40, software_pos},               // Software
        {316, ascii, 20, host_pos},                   // HostComputer
        {320, short_type, 3u << p.bits, colour_map_pos},  // ColorMap
    }};
    static_assert(entries.size() == 17);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = b + 10 + 12 * i;
        put_le16(e, entries[i].tag);
        put_le16(e + 2, entries[i].type);
        put_le32(e + 4, entries[i].count);
        put_le32(e + 8, entries[i].value);
    }
    // The next directory's offset at 214 stays 0.
    std::memcpy(b + software_pos, software, sizeof software - 1);
    std::memcpy(b + description_pos, description, sizeof description - 1);
    std::memcpy(b + host_pos, host_computer, sizeof host_computer - 1);
    for (uint32_t at : {xres_pos, yres_pos}) {
        put_le32(b + at, 72);
        put_le32(b + at + 4, 1);
    }
    std::memset(b + colour_map_pos, 0xFF, 96);
    const unsigned entriesPerTable = 1u << p.bits;
    for (unsigned i = 0; i < entriesPerTable; ++i) {
        const ScreenColour c = p.bits == 1 ? (i ? ScreenColour{255, 255, 255} : ScreenColour{0, 0, 0}) : shownColour(static_cast<int>(i));
        const uint8_t comps[3] = {c.red, c.green, c.blue};
        for (unsigned t = 0; t < 3; ++t) put_le16(b + colour_map_pos + 2 * (t * entriesPerTable + i), comps[t] * 257u);
    }
}

bool read16(dos::File* in, uint16_t& v) {
    uint8_t b[2];
    if (dos::fread(b, 2, 1, in) != 1) return false;
    v = get_le16(b);
    return true;
}
bool read8(dos::File* in, uint8_t& v) { return dos::fread(&v, 1, 1, in) == 1; }

// Block, strip arrays and strips; 0 after showing why.
int writeTiff(dos::File* in, dos::File* out, int photometric) {
    Picture p{};
    uint8_t planes = 0;
    if (!read16(in, p.height) || !read16(in, p.width) || !read8(in, p.bits) || !read8(in, planes)) {
        show_message_with_pointer(2);
        return 0;
    }
    if (p.bits != 1 && p.bits != 4) InternalError("tiff", __LINE__);
    const unsigned bytesPerRow = p.width / (8u / p.bits);
    if (bytesPerRow == 0 || bytesPerRow > buffer_size) InternalError("tiff", __LINE__);
    const TiffStrips s = tiffStrips(bytesPerRow, p.height);

    uint8_t block[block_size];
    buildBlock(block, p, s, photometric);
    if (dos::fwrite(block, block_size, 1, out) != 1) {
        show_message_with_pointer(2);
        return 0;
    }
    auto* buffer = static_cast<uint8_t*>(heap::alloc(buffer_size));
    if (!buffer) {
        show_message_with_pointer(0);
        return 0;
    }
    int result = 1;
    // The two arrays, 6 bytes a strip; at most 512 rows of at least 11 a strip fit easily.
    if (6u * s.strips > buffer_size) InternalError("tiff", __LINE__);
    uint32_t offset = s.dataPos;
    for (unsigned i = 0; i < s.strips; ++i, offset += s.stripBytes) put_le32(buffer + 4 * i, offset);
    for (unsigned i = 0; i < s.strips; ++i)
        put_le16(buffer + 4 * s.strips + 2 * i, i + 1 == s.strips ? s.lastStripBytes : s.stripBytes);
    if (dos::fwrite(buffer, 6u * s.strips, 1, out) != 1) {
        show_message_with_pointer(2);
        result = 0;
    }
    for (unsigned i = 0; i < s.strips && result; ++i) {
        const std::size_t n = i + 1 == s.strips ? s.lastStripBytes : s.stripBytes;
        if (dos::fread(buffer, n, 1, in) != 1) {
            show_message_with_pointer(6);
            result = 0;
        } else if (dos::fwrite(buffer, n, 1, out) != 1) {
            show_message_with_pointer(2);
            result = 0;
        }
    }
    heap::free(buffer);
    return result;
}

}  // namespace

TiffStrips tiffStrips(unsigned bytesPerRow, unsigned height) {
    TiffStrips s{};
    s.rowsPerStrip = static_cast<uint16_t>(buffer_size / bytesPerRow);
    const unsigned fullStrips = height / s.rowsPerStrip, lastRows = height % s.rowsPerStrip;
    s.strips = static_cast<uint16_t>(fullStrips + (lastRows ? 1 : 0));
    s.stripBytes = static_cast<uint16_t>(bytesPerRow * s.rowsPerStrip);
    // A picture that ends on a strip boundary has no partial strip: its last one is full.
    s.lastStripBytes = static_cast<uint16_t>(lastRows ? bytesPerRow * lastRows : s.stripBytes);
    s.countsPos = offsets_pos + 4u * s.strips;
    s.dataPos = s.countsPos + 2u * s.strips;
    return s;
}

int convertToTiff(const char* outputName, const char* tempName, int photometric) {
    auto write = [photometric](dos::File* in, dos::File* out) { return writeTiff(in, out, photometric); };
    return convertTemporaryBitmap(outputName, tempName, write);
}
