/*
 * Streams an animated GIF through giflib into a byte sink. begin() opens the encoder and writes
 * the screen, the shared palette and the loop extension; each frame() adds a control block and a
 * full-size image; end() closes the encoder. The calls must come in that order, since frame() and
 * end() use the handle from begin() without checking it. Faults come back as text.
 */
#include "cli/gif_write.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// giflib takes a count other than n as a failed write. The full count is always reported here, so
// a sink has to keep its own failures, as OutputFile does until commit().
int toSink(GifFileType* gif, const GifByteType* data, int n) {
    (*static_cast<const ByteSink*>(gif->UserData))(data, static_cast<std::size_t>(n));
    return n;
}

std::string gifFault(int error) { return std::string("the GIF could not be written: ") + GifErrorString(error); }

}  // namespace

GifWriter::~GifWriter() {
    if (gif_) {
        int error = 0;
        EGifCloseFile(static_cast<GifFileType*>(gif_), &error);
    }
}

std::string GifWriter::begin(int width, int height, const std::vector<uint32_t>& palette) {
    if (palette.empty() || palette.size() > 256) return "a GIF holds at most 256 colours; write an animated PNG instead";
    int error = 0;
    GifFileType* gif = EGifOpen(const_cast<ByteSink*>(&sink_), toSink, &error);
    if (!gif) return gifFault(error);
    // Stored before the remaining steps, so that a fault in any of them leaves the encoder for the
    // destructor to close.
    gif_ = gif;
    width_ = width;
    height_ = height;
    // A GIF colour table holds a power of two entries: 5 colours give 3 bits and a table of 8.
    int bits = 1;
    while ((1u << bits) < palette.size()) ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) return "not enough memory for the GIF's palette";
    for (std::size_t i = 0; i < palette.size(); ++i)
        map->Colors[i] = {static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                          static_cast<GifByteType>(palette[i])};
    // Must precede the screen descriptor, which writes the header with the version in it; the
    // extensions need GIF89a.
    EGifSetGifVersion(gif, true);
    const int put = EGifPutScreenDesc(gif, width, height, bits, 0, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR) return gifFault(gif->Error);
    // The loop for ever, in the application extension browsers read.
    static const GifByteType name[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, name) == GIF_ERROR || EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return gifFault(gif->Error);
    return "";
}

std::string GifWriter::frame(const uint8_t* pixels, int delayCs) {
    auto* gif = static_cast<GifFileType*>(gif_);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delayCs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) return gifFault(gif->Error);
    if (EGifPutImageDesc(gif, 0, 0, width_, height_, false, nullptr) == GIF_ERROR) return gifFault(gif->Error);
    for (int y = 0; y < height_; ++y)
        if (EGifPutLine(gif, const_cast<GifByteType*>(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)), width_) ==
            GIF_ERROR)
            return gifFault(gif->Error);
    return "";
}

std::string GifWriter::end() {
    int error = 0;
    auto* gif = static_cast<GifFileType*>(gif_);
    // Cleared before closing, so the destructor does not close the encoder again, even after a
    // fault.
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) return gifFault(error);
    return "";
}
