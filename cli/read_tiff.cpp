// TIFF depth maps through libtiff, from memory: grey of 8 or 16 bits (black or white
// as zero), grey in 32-bit floating point as depth tools write it (spread from its
// lowest to its highest value), and every other kind through libtiff's RGBA reading.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "cli/picture.h"

namespace {

// The handle libtiff passes back to the callbacks below. It points at the caller's bytes and owns
// nothing.
struct Memory {
    const FileBytes* bytes;
    toff_t at = 0;
};

// Gives what is left when fewer than n bytes remain. A position past the end counts as nothing
// left, where a plain subtraction of unsigned values would wrap to a huge count.
tmsize_t readBytes(thandle_t h, void* out, tmsize_t n) {
    auto* m = static_cast<Memory*>(h);
    const toff_t size = m->bytes->size();
    const toff_t left = m->at < size ? size - m->at : 0;
    const toff_t count = std::min<toff_t>(left, static_cast<toff_t>(n));
    std::memcpy(out, m->bytes->data() + m->at, count);
    m->at += count;
    return static_cast<tmsize_t>(count);
}
tmsize_t writeBytes(thandle_t, void*, tmsize_t) { return -1; }
// The position is not held to the file's size; readBytes deals with one past the end. The offset
// is unsigned, so a step backwards works by wrapping: size 100 with SEEK_END and -8 gives 92.
toff_t seekTo(thandle_t h, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(h);
    const toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes->size() : 0;
    m->at = base + offset;
    return m->at;
}
// The bytes belong to the caller of readTiff, so closing has nothing to free.
int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t h) { return static_cast<Memory*>(h)->bytes->size(); }

// Kept at file scope because this kind of libtiff handler receives no pointer of ours. Only the
// first message since readTiff cleared it is kept, as later ones often just follow from it.
std::string lastError;
void onError(const char*, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    if (lastError.empty()) lastError = text;
}
void onWarning(const char*, const char*, va_list) {}

std::string damaged() { return "damaged TIFF" + (lastError.empty() ? std::string() : ": " + lastError); }

// Expects one sample a pixel, stored in strips, with bits and format in a pairing that decode has
// let through; the row copies below rely on that for their lengths.
std::string readGrey(TIFF* t, Picture& p, uint16_t bits, uint16_t format, bool whiteIsZero) {
    const std::size_t w = static_cast<std::size_t>(p.width);
    std::vector<uint8_t> line(static_cast<std::size_t>(TIFFScanlineSize(t)));
    std::vector<float> floats;
    uint8_t* bytes = bits == 8 ? p.samples.makeBytes(p.sampleCount()) : nullptr;
    uint16_t* words = bits == 16 ? p.samples.makeWords(p.sampleCount()) : nullptr;
    if (bits == 32) floats.resize(p.sampleCount());
    p.maxValue = bits == 8 ? 255 : 65535;
    for (int y = 0; y < p.height; ++y) {
        if (TIFFReadScanline(t, line.data(), static_cast<uint32_t>(y), 0) < 0) return damaged();
        const std::size_t row = static_cast<std::size_t>(y) * w;
        // libtiff has already put 16-bit and 32-bit samples into the machine's byte order, so rows
        // can be copied as they are.
        if (bytes) std::memcpy(bytes + row, line.data(), w);
        else if (words) std::memcpy(words + row, line.data(), w * 2);
        else std::memcpy(floats.data() + row, line.data(), w * 4);
    }
    if (format == SAMPLEFORMAT_IEEEFP) {
        // Depth in any unit: the nearest value white, the farthest black.
        float lo = INFINITY, hi = -INFINITY;
        // Infinities and NaN mark pixels without a depth in some maps; one of them in the range
        // would spoil the scale for all the others.
        for (float v : floats)
            if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
        // Assigned to the same pointer the 16-bit case uses, so the inversion below works on the
        // converted values too.
        words = p.samples.makeWords(p.sampleCount());
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const float v = floats[i];
            // With lo 2 and hi 10, a value of 4 gives 0.25 * 65535, rounded to 16384. A flat map,
            // or one without a finite value, fails hi > lo and becomes 0 without a division by
            // zero.
            words[i] = !std::isfinite(v) || !(hi > lo) ? 0 : static_cast<uint16_t>(std::lround((v - lo) / (hi - lo) * 65535.0f));
        }
    }
    if (whiteIsZero) {
        for (std::size_t i = 0; i < p.sampleCount(); ++i)
            if (bytes) bytes[i] = static_cast<uint8_t>(255 - bytes[i]);
            else words[i] = static_cast<uint16_t>(65535 - words[i]);
    }
    return "";
}

std::string decode(TIFF* t, Picture& p) {
    uint32_t w = 0, h = 0;
    // These starting values matter: TIFFGetField leaves its variable alone when the tag is absent,
    // so a file without a photometric tag is read as black is zero.
    uint16_t bits = 1, channels = 1, photometric = PHOTOMETRIC_MINISBLACK, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    // Judged before any buffer is sized from the width and height.
    if (std::string fault = checkPictureSize(w, h); !fault.empty()) return fault;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &channels);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.kind = Picture::Kind::grey;
    const bool greyKind = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool wholeSamples = (format == SAMPLEFORMAT_UINT && (bits == 8 || bits == 16)) || (format == SAMPLEFORMAT_IEEEFP && bits == 32);
    // libtiff cannot read tiled files by scanline, so tiled grey takes the RGBA path below and
    // comes out as 8-bit colour.
    if (greyKind && channels == 1 && wholeSamples && !TIFFIsTiled(t))
        return readGrey(t, p, bits, format, photometric == PHOTOMETRIC_MINISWHITE);
    // Every other kind as 8-bit colour, transparency darkening it.
    std::vector<uint32_t> rgba(static_cast<std::size_t>(w) * h);
    // The orientation is given because libtiff's plain RGBA call puts the bottom row first.
    if (!TIFFReadRGBAImageOriented(t, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0)) return damaged();
    p.kind = Picture::Kind::rgb;
    p.maxValue = 255;
    uint8_t* out = p.samples.makeBytes(p.sampleCount());
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const uint32_t c = rgba[i], a = TIFFGetA(c);
        // Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
        // leaves the sample unchanged and alpha 0 makes it black.
        out[3 * i] = static_cast<uint8_t>((TIFFGetR(c) * a + 127) / 255);
        out[3 * i + 1] = static_cast<uint8_t>((TIFFGetG(c) * a + 127) / 255);
        out[3 * i + 2] = static_cast<uint8_t>((TIFFGetB(c) * a + 127) / 255);
    }
    return "";
}

}  // namespace

// The handlers and lastError are shared by the whole process, so two reads must not run at the
// same time.
std::string readTiff(const FileBytes& bytes, Picture& into) {
    lastError.clear();
    TIFFSetErrorHandler(onError);
    TIFFSetWarningHandler(onWarning);
    Memory m{&bytes, 0};
    // The m in the mode turns off memory mapping, which is why the two mapping callbacks can be
    // null. The Memory object must live until TIFFClose.
    TIFF* t = TIFFClientOpen("picture", "rm", &m, readBytes, writeBytes, seekTo, closeNothing, sizeOf, nullptr, nullptr);
    if (!t) return damaged();
    Picture p;
    const std::string fault = decode(t, p);
    TIFFClose(t);
    if (!fault.empty()) return fault;
    into = std::move(p);
    return "";
}
