// PCX pictures as the workshop's import reads them: its header check, its table of
// layouts and its row decoder, the picture decoded onto the screen of its video mode
// and read back as colour numbers. The kinds today's programs write (one plane of 8
// bits, with or without a 256-colour palette, and 24 bits in three planes) are depth
// maps, decoded here.
#include <algorithm>
#include <vector>

#include "cli/machine.h"
#include "cli/picture.h"
#include "engine/packing.h"
#include "import/pcx_file.h"
#include "platform/dos/dos.h"
#include "platform/vga/vga.h"
#include "video/video_modes.h"

namespace {

constexpr const char* input_name = "C:\\TSXINPUT.PCX";

// The picture data from a DOS file, as the import reads it (the file lives on the
// machine's work drive while it is decoded).
std::string decode(dos::File* f, const PcxHeader& h) {
    if (dos::fseek(f, pcx_header_bytes, SEEK_SET) != 0) return "this file is incomplete or has been corrupted";
    const unsigned length = static_cast<unsigned>(h.planes) * h.bytesPerLine;
    std::vector<uint8_t> row(pcx_row_buffer_bytes);
    const int last = std::min<int>(h.ymax, screen_height() - 1);
    for (int y = 0; y <= last; ++y) {
        if (!readPcxRow(f, row.data(), length)) return "this file is incomplete or has been corrupted";
        for (int plane = 0; plane < h.planes; ++plane)
            writePcxRow(row.data() + static_cast<std::size_t>(plane) * h.bytesPerLine, h.bytesPerLine, y, plane);
    }
    // A shorter picture repeats its last row to the bottom of the screen.
    for (int y = last + 1; y < screen_height(); ++y)
        for (int plane = 0; plane < h.planes; ++plane)
            writePcxRow(row.data() + static_cast<std::size_t>(plane) * h.bytesPerLine, h.bytesPerLine, y, plane);
    return "";
}

// One plane of 8 bits (grey, or colour numbers of the 256-colour palette at the end of
// the file) or three (red, green, blue), run-length coded row after row.
std::string readEightBitPcx(const FileBytes& bytes, const PcxHeader& h, Picture& into, Reading reading) {
    const uint64_t w = uint64_t{h.xmax} - h.xmin + 1, ht = uint64_t{h.ymax} - h.ymin + 1;
    if (h.xmax < h.xmin || h.ymax < h.ymin) return "the picture has no pixels (Xmax or Ymax below Xmin or Ymin)";
    if (std::string fault = checkPictureSize(w, ht); !fault.empty()) return fault;
    if (h.bytesPerLine < w) return "this PCX file's lines are shorter than its width (" + std::to_string(h.bytesPerLine) + " bytes)";
    const std::size_t lineBytes = std::size_t{h.planes} * h.bytesPerLine;
    // The palette's 769 bytes are not picture data.
    const bool hasPalette = h.planes == 1 && bytes.size() >= pcx_header_bytes + 769 && bytes[bytes.size() - 769] == 0x0C;
    const std::size_t end = hasPalette ? bytes.size() - 769 : bytes.size();
    std::vector<uint8_t> line(lineBytes);
    Picture p;
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(ht);
    p.kind = h.planes == 3 ? Picture::Kind::rgb : Picture::Kind::grey;
    uint8_t* out = p.samples.makeBytes(p.sampleCount());
    std::size_t at = pcx_header_bytes;
    unsigned run = 0;
    uint8_t value = 0;
    for (uint64_t y = 0; y < ht; ++y) {
        for (std::size_t i = 0; i < lineBytes; ++i) {
            if (run == 0) {
                if (at >= end) return "this file is incomplete or has been corrupted";
                const uint8_t b = bytes[at++];
                if ((b & 0xC0) == 0xC0) {
                    if (at >= end) return "this file is incomplete or has been corrupted";
                    run = b & 0x3Fu;
                    value = bytes[at++];
                } else {
                    run = 1;
                    value = b;
                }
                if (run == 0) {
                    --i;
                    continue;
                }
            }
            line[i] = value;
            --run;
        }
        for (uint64_t x = 0; x < w; ++x)
            for (unsigned c = 0; c < h.planes; ++c)
                out[(y * w + x) * h.planes + c] = line[c * std::size_t{h.bytesPerLine} + x];
    }
    if (hasPalette && reading != Reading::levelPicture) {
        uint8_t grey[256];
        const uint8_t* pal = bytes.data() + bytes.size() - 768;
        for (int i = 0; i < 256; ++i) grey[i] = greyOf(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        for (std::size_t i = 0; i < p.sampleCount(); ++i) out[i] = grey[out[i]];
    }
    into = std::move(p);
    return "";
}

}  // namespace

std::string readPcx(const FileBytes& bytes, Picture& into, Reading reading) {
    if (bytes.size() < pcx_header_bytes) return "this file is incomplete or has been corrupted (a short header)";
    const PcxHeader h = readPcxHeader(bytes.data());
    if (h.signature != pcx_signature) return "that file does not appear to be a PCX file";
    const uint8_t bitsPerPixel = bytes[3];
    if (bitsPerPixel == 8 && (h.planes == 1 || h.planes == 3)) return readEightBitPcx(bytes, h, into, reading);
    if (h.xmin != 0 || h.ymin != 0) return "that file is a PCC file (Xmin or Ymin not 0), which is not supported";
    const PcxFormat* format = findPcxFormat(h);
    if (!format) {
        char size[pcx_size_text_bytes];
        pcxSizeText(h, size);
        return std::string("this PCX file has a resolution of ") + size + " (" + std::to_string(h.planes) + " planes, " +
               std::to_string(h.bytesPerLine) + " bytes a line), which is not supported";
    }
    if (workFolder().empty()) return "PCX pictures need the work folder";
    if (!enterMode(format->videoMode, format->videoMode == 6 ? 7 : 9).empty())
        return "this PCX file cannot be displayed with any video adapter";
    dos::File* out = dos::fopen(input_name, "wb");
    const bool copied = out && dos::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) dos::fclose(out);
    dos::File* in = copied ? dos::fopen(input_name, "rb") : nullptr;
    std::string fault = in ? decode(in, h) : "cannot copy the picture to the work folder";
    if (in) dos::fclose(in);
    dos::remove(input_name);
    if (!fault.empty()) return fault;
    Picture p;
    p.kind = Picture::Kind::indexed;
    p.width = screen_width();
    p.height = screen_height();
    p.pcxMode = format->videoMode;
    uint8_t* numbers = p.samples.makeBytes(p.sampleCount());
    std::copy_n(vga::pixels(), p.sampleCount(), numbers);
    if (reading == Reading::depthMap) {
        // The colours of the header's palette, by their grey.
        p.kind = Picture::Kind::grey;
        p.maxValue = 255;
        for (std::size_t i = 0; i < p.sampleCount(); ++i) {
            const PcxRgb& c = h.palette[numbers[i] & 0x0F];
            numbers[i] = greyOf(c[0], c[1], c[2]);
        }
    }
    into = std::move(p);
    return "";
}
