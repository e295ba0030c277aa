// The deflate side of a PNG made band by band: each band compressed on its own and
// ended on a byte boundary, so that bands join into the one zlib stream the format asks
// for, and the checksums of the stream and of the chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DeflatedBand {
    std::vector<uint8_t> packed;  // raw deflate blocks, none of them the last
    uint32_t adler = 1;           // of the band's raw bytes
    std::size_t rawBytes = 0;
};

// False when the band could not be compressed.
bool deflateBand(const std::vector<uint8_t>& raw, DeflatedBand& out);

// The Adler-32 of two runs of bytes one after the other, from their own sums.
uint32_t combineAdler(uint32_t first, uint32_t second, std::size_t secondBytes);

// The CRC-32 of a chunk: its type, then its data.
uint32_t chunkCrc(const char* type, const std::vector<uint8_t>& data);
