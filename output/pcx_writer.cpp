// PCX (ZSoft, version 5 or 3) from the bitmap writer's temporary file.
#include "output/pcx_writer.h"

#include <cstdio>
#include <cstring>

#include "platform/little_endian.h"
#include "output/bitmap_conversion.h"
#include "output/screen_palette.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr std::size_t header_size = 128;
// Length of the header at the start of the temporary file, which writePcx reads past to reach the
// rows.
constexpr std::size_t bitmap_header_size = 6;
// The count shares its byte with the two marker bits, so six bits remain: 0xC0 | 63 is 0xFF.
constexpr unsigned longest_run = 63;

// The header of the current screen. The palette is what the screen shows, also on CGA
// (an all-zero one would make viewers show the picture black); a Hercules card has none
// to give, and its version-3 file says so.
void buildHeader(uint8_t* h) {
    const unsigned width = static_cast<unsigned>(screen_width());
    const unsigned height = static_cast<unsigned>(screen_height());
    const unsigned bits = static_cast<unsigned>(video_bits_per_pixel());
    const unsigned planes = static_cast<unsigned>(video_planes());
    const bool hercules = adapter_code() == gfx::HERCMONO;
    // Fields not assigned below, including the palette on a Hercules card, go out as zero.
    std::memset(h, 0, header_size);
    h[0] = 0x0A;
    h[1] = hercules ? 3 : 5;
    h[2] = 1;
    // Bits per pixel within one plane: 4 bits over 4 planes gives 1.
    h[3] = static_cast<uint8_t>(bits / planes);
    // The window's corner is inclusive, so a width of 640 is stored as 639.
    put_le16(h + 8, width - 1);
    put_le16(h + 10, height - 1);
    put_le16(h + 12, width);
    put_le16(h + 14, height);
    if (!hercules)
        for (int i = 0; i < 16; ++i) {
            const ScreenColour c = shownColour(i);
            h[16 + 3 * i] = c.red;
            h[17 + 3 * i] = c.green;
            h[18 + 3 * i] = c.blue;
        }
    h[65] = static_cast<uint8_t>(planes);
    // Bytes of one plane's row: 640 pixels at 4 bits in 4 planes give 640 / 2 / 4 = 80.
    put_le16(h + 66, width / (8 / bits) / planes);
}

// Header, then every row read from the temporary file, encoded and written.
int writePcx(dos::File* in, dos::File* out) {
    auto* header = static_cast<uint8_t*>(heap::alloc(header_size));
    if (!header) {
        show_message_with_pointer(0);
        return 0;
    }
    buildHeader(header);
    const bool written = dos::fwrite(header, header_size, 1, out) == 1;
    heap::free(header);
    if (!written) {
        show_message_with_pointer(2);
        return 0;
    }
    uint8_t skipped[bitmap_header_size];
    if (dos::fread(skipped, bitmap_header_size, 1, in) != 1) {
        show_message_with_pointer(6);
        return 0;
    }
    // All planes of a row together: 640 pixels at 4 bits make 320 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(screen_width()) / (8 / video_bits_per_pixel());
    // One block holds the raw row and, behind it, twice that for the encoded row, the worst case
    // when every byte needs its own count byte.
    auto* row = static_cast<uint8_t*>(heap::alloc(3 * rowBytes));
    if (!row) {
        show_message_with_pointer(0);
        return 0;
    }
    uint8_t* encoded = row + rowBytes;
    int result = 1;
    for (int y = 0; y < screen_height() && result; ++y) {
        if (dos::fread(row, rowBytes, 1, in) != 1) {
            show_message_with_pointer(6);
            // Each row is encoded separately, so no run crosses into the next row. A failure ends
            // the loop through result, and the buffer is still freed below.
            result = 0;
        } else if (dos::fwrite(encoded, encodePcxRow(row, rowBytes, encoded), 1, out) != 1) {
            show_message_with_pointer(2);
            result = 0;
        }
    }
    heap::free(row);
    return result;
}

}  // namespace

std::size_t encodePcxRow(const uint8_t* row, std::size_t n, uint8_t* out) {
    std::size_t stored = 0;
    for (std::size_t i = 0; i < n;) {
        const uint8_t byte = row[i];
        std::size_t run = 1;
        while (run < longest_run && i + run < n && row[i + run] == byte) ++run;
        // A reader takes any byte from 0xC0 up as a count, so even a single such byte needs one in
        // front. The bytes 05 05 05 C1 become C3 05 C1 C1.
        if (run > 1 || byte >= 0xC0) out[stored++] = static_cast<uint8_t>(0xC0 | run);
        out[stored++] = byte;
        i += run;
    }
    return stored;
}

int convertToPcx(const char* outputName, const char* tempName) {
    return convertTemporaryBitmap(outputName, tempName, writePcx);
}
