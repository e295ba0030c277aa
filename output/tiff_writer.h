// The TIFF converter: the bitmap writer's temporary bit map (1 or 4 bits a pixel, one
// plane) into a baseline TIFF file (uncompressed, little-endian, strips of at most 4096
// bytes).
#pragma once

#include <cstdint>

// The strip layout of a picture of `height` rows of `bytesPerRow` bytes.
struct TiffStrips {
    uint16_t rowsPerStrip, strips, stripBytes, lastStripBytes;
    uint32_t countsPos, dataPos;
};
TiffStrips tiffStrips(unsigned bytesPerRow, unsigned height);

// TIFF photometric interpretations the bitmap writer asks for.
constexpr int tiff_white_is_zero = 0, tiff_black_is_zero = 1, tiff_palette = 3;

// Writes outputName from tempName with that photometric interpretation (the palette is
// the screen's colours). 1 on success; on failure it has shown message 0, 2, 3 or 6 and
// left no output file. The temporary file is removed in every case.
int convertToTiff(const char* outputName, const char* tempName, int photometric);
