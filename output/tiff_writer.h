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

// Writes outputName from tempName with photometric "palette" (the screen's colours) when
// `palette` is set, else "white is zero". 1 on success; on failure it has shown message
// 0, 2, 3 or 6 and left no output file. The temporary file is removed in every case.
int convertToTiff(const char* outputName, const char* tempName, int palette);
