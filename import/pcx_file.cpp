#include "import/pcx_file.h"

#include <cstdio>

#include "platform/little_endian.h"

namespace {

constexpr uint8_t run_mark = 0xC0;
constexpr uint8_t run_length_bits = 0x3F;

}  // namespace

const std::array<PcxFormat, pcx_format_count> pcxFormats = {{
    // Xmax, Ymax, bytes per line and plane, planes, video mode
    {319, 199, 80, 1, 0},   // 320 x 200, 4 colours
    {639, 199, 80, 1, 1},   // 640 x 200, 2 colours
    {639, 199, 320, 4, 2},  // 640 x 200, 16 colours
    {639, 349, 80, 4, 4},   // 640 x 350, 16 colours
    {639, 349, 160, 4, 4},
    {639, 349, 320, 4, 4},
    {639, 479, 80, 4, 5},   // 640 x 480, 16 colours
    {639, 479, 320, 4, 5},
    {719, 347, 90, 1, 6},   // 720 x 348, monochrome
}};
static_assert(pcxFormats.size() == 9);

PcxHeader readPcxHeader(const uint8_t* bytes) {
    PcxHeader h;
    h.signature = bytes[0];
    h.version = bytes[1];
    h.xmin = get_le16(bytes + 4);
    h.ymin = get_le16(bytes + 6);
    h.xmax = get_le16(bytes + 8);
    h.ymax = get_le16(bytes + 10);
    const uint8_t* entry = bytes + 16;
    for (PcxRgb& rgb : h.palette)
        for (uint8_t& component : rgb) component = *entry++;
    h.planes = bytes[65];
    h.bytesPerLine = get_le16(bytes + 66);
    return h;
}

const PcxFormat* findPcxFormat(const PcxHeader& header) {
    for (const PcxFormat& f : pcxFormats)
        if (header.xmax == f.xmax && header.ymax <= f.ymax + pcx_height_tolerance && header.planes == f.planes &&
            header.bytesPerLine == f.bytesPerLine)
            return &f;
    return nullptr;
}

void pcxSizeText(const PcxHeader& header, char* out) {
    // The fields are unsigned: 65535 + 1 is 65536, shown as 5536.
    const unsigned width = (static_cast<unsigned>(header.xmax) + 1) % 10000;
    const unsigned height = (static_cast<unsigned>(header.ymax) + 1) % 10000;
    std::snprintf(out, pcx_size_text_bytes, "%ux%u", width, height);
}

namespace {

// Run-length decoding of one row from `next`, which gives a byte or EOF.
template <class NextByte>
bool decodePcxRow(NextByte next, uint8_t* row, unsigned length) {
    unsigned filled = 0;
    while (filled < length) {
        const int c = next();
        if (c == EOF) return false;
        unsigned count = 1;
        int value = c;
        if ((c & run_mark) == run_mark) {
            // A run: its length is the low six bits (0 stores the byte once), and the
            // byte follows. A run must end inside the row.
            count = static_cast<unsigned>(c & run_length_bits);
            if (count == 0) count = 1;
            value = next();
            if (value == EOF) return false;
        }
        if (count > length - filled) return false;
        for (unsigned i = 0; i < count; ++i) row[filled++] = static_cast<uint8_t>(value);
    }
    return true;
}

}  // namespace

bool readPcxRow(dos::File* file, uint8_t* row, unsigned length) {
    return decodePcxRow([file] { return dos::fgetc(file); }, row, length);
}

bool PcxRowReader::read(uint8_t* row, unsigned length) {
    return decodePcxRow([this] { return next(); }, row, length);
}
