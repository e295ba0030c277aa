// PCX pictures as the workshop's import reads them: its header check, its table of
// layouts and its row decoder, the picture decoded onto the screen of its video mode
// and read back as colour numbers.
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

}  // namespace

std::string readPcx(const FileBytes& bytes, Picture& into) {
    if (bytes.size() < pcx_header_bytes) return "this file is incomplete or has been corrupted (a short header)";
    const PcxHeader h = readPcxHeader(bytes.data());
    if (h.signature != pcx_signature) return "that file does not appear to be a PCX file";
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
    std::copy_n(vga::pixels(), p.sampleCount(), p.samples.makeBytes(p.sampleCount()));
    into = std::move(p);
    return "";
}
