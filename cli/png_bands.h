// PNG and animated PNG files made band by band: each band of rows is compressed on its
// own (deflate at its fastest level, ended with a sync flush) so that bands can be
// compressed side by side and joined into the one zlib stream the format asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/byte_sink.h"

struct PngLayout {
    int width = 0, height = 0;
    int bitDepth = 8;           // 1, 4 or 8
    int colourType = 3;         // 0 grey, 2 RGB, 3 palette
    std::vector<uint32_t> palette;  // 0xRRGGBB, for colour type 3
    double dpi = 0;             // > 0: a pHYs chunk
    int frames = 0;             // > 0: an animated PNG of that many frames
    int fps = 10;               // of an animated PNG
    int loops = 0;              // of an animated PNG; 0: for ever
};

// The bytes of one row as stored (without the filter byte).
std::size_t pngRowBytes(const PngLayout& l);

// Fills rows y0 .. y0 + count - 1, packed to the bit depth: row r at
// rows + r * (pngRowBytes + 1) + 1 (the byte before it is the filter's, kept 0); false
// stops the picture. Called from several threads at once, for different bands.
using BandMaker = std::function<bool(int y0, int count, uint8_t* rows)>;

class BandPng {
public:
    BandPng(PngLayout layout, ByteSink sink);
    // Signature, header, palette, pHYs (and acTL for an animation).
    void begin();
    // One picture (or the next frame), its bands made and compressed by up to `threads`
    // threads at once; false when a band could not be made or compressed.
    bool picture(const BandMaker& make, int threads);
    void end();

private:
    void chunk(const char* type, const std::vector<uint8_t>& data);
    PngLayout l_;
    ByteSink sink_;  // a copy: a sink made in the call may not outlive it
    uint32_t sequence_ = 0;  // of the animation's fcTL and fdAT chunks
    int framesWritten_ = 0;
};

// Rows per band for rows of that many bytes: bands of about 64 KiB, small enough for
// the threads to share a small picture and to stay in the cache.
int bandRows(std::size_t rowBytes, int height);
