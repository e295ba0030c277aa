// Band compression in tessarix's browser build, where zlib does not exist: each band is
// stored in deflate blocks without compression (the same pixels, a larger file).
#include "cli/band_deflate.h"

#include "platform/host/stored_png.h"

bool deflateBand(const std::vector<uint8_t>& raw, DeflatedBand& out) {
    out.packed.clear();
    host::stored_blocks(raw.data(), raw.size(), false, out.packed);
    out.adler = host::adler32_of(raw.data(), raw.size());
    out.rawBytes = raw.size();
    return true;
}

// As zlib combines them: the second run's sums moved on by the first run's.
uint32_t combineAdler(uint32_t first, uint32_t second, std::size_t secondBytes) {
    constexpr uint32_t base = 65521;
    const uint32_t rem = static_cast<uint32_t>(secondBytes % base);
    uint32_t sum1 = first & 0xFFFF;
    uint32_t sum2 = static_cast<uint32_t>(static_cast<uint64_t>(rem) * sum1 % base);
    sum1 += (second & 0xFFFF) + base - 1;
    sum2 += ((first >> 16) & 0xFFFF) + ((second >> 16) & 0xFFFF) + base - rem;
    if (sum1 >= base) sum1 -= base;
    if (sum1 >= base) sum1 -= base;
    if (sum2 >= 2 * base) sum2 -= 2 * base;
    if (sum2 >= base) sum2 -= base;
    return sum1 | sum2 << 16;
}

uint32_t chunkCrc(const char* type, const std::vector<uint8_t>& data) {
    return host::png_crc(std::string_view(type, 4), data.data(), data.size());
}
