// Pictures in tessarix's browser build, where libpng, libjpeg, libtiff and giflib do not exist:
// the page decodes PNG and JPEG (and hands them over as PGM/PPM), and the finished
// pictures are written stored without compression, with the same pixels as png_write.cpp
// gives.
#include "cli/gif_write.h"
#include "cli/picture.h"
#include "cli/png_write.h"
#include "cli/read_frames.h"
#include "platform/host/stored_png.h"

namespace {

std::vector<uint8_t> packed(int width, int height, int bits, const uint8_t* pixels) {
    const int perByte = 8 / bits;
    const std::size_t rowBytes = static_cast<std::size_t>((width + perByte - 1) / perByte);
    std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(height), 0);
    const uint8_t mask = static_cast<uint8_t>((1u << bits) - 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            const uint8_t v = bits == 1 ? p != 0 : p & mask;
            const unsigned shift = static_cast<unsigned>(8 - bits * (x % perByte + 1));
            rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / perByte)] |= static_cast<uint8_t>(v << shift);
        }
    return rows;
}

bool send(const std::vector<uint8_t>& file, const ByteSink& sink) {
    sink(file.data(), file.size());
    return true;
}

}  // namespace

bool indexedPng(int width, int height, const uint8_t* pixels, const std::vector<uint32_t>& palette, const ByteSink& sink) {
    const int depth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
    return send(host::stored_png({width, height, depth, 3, palette}, packed(width, height, depth, pixels)), sink);
}

bool greyPng(int width, int height, const std::vector<uint8_t>& pixels, bool oneBit, const ByteSink& sink) {
    return send(greyPng(width, height, pixels, oneBit), sink);
}

std::vector<uint8_t> greyPng(int width, int height, const std::vector<uint8_t>& pixels, bool oneBit) {
    const int depth = oneBit ? 1 : 8;
    return host::stored_png({width, height, depth, 0, {}}, packed(width, height, depth, pixels.data()));
}

std::string readPng(const FileBytes&, Picture&, Reading) { return "PNG pictures are read by the page"; }
std::string readJpeg(const FileBytes&, Picture&) { return "JPEG pictures are read by the page"; }
std::string readTiff(const FileBytes&, Picture&) { return "TIFF pictures are not read in the browser: save the map as PNG"; }

// The page hands every picture over decoded, as a still PGM or PPM, and offers PNG out:
// moving stereograms are made by tessarix on the command line.
bool isAnimatedPicture(const FileBytes&) { return false; }
std::string readFrames(const FileBytes&, std::vector<Picture>& frames, Reading) {
    frames.clear();
    return "animated pictures are read by tessarix on the command line";
}

GifWriter::~GifWriter() = default;
std::string GifWriter::begin(int width, int height, const std::vector<uint32_t>&) {
    width_ = width;
    height_ = height;
    gif_ = nullptr;
    return "animated GIFs are made by tessarix on the command line";
}
std::string GifWriter::frame(const uint8_t*, int) { return "animated GIFs are made by tessarix on the command line"; }
std::string GifWriter::end() { return ""; }
