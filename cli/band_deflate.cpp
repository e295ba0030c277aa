// Band compression with zlib at its fastest level, each band ended by a sync flush.
#include "cli/band_deflate.h"

#include <zlib.h>

bool deflateBand(const std::vector<uint8_t>& raw, DeflatedBand& out) {
    z_stream z{};
    // Negative window bits give raw deflate with a 32 KB window and no zlib header or trailer, so
    // packed bands can follow one another in one stream.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // deflateBound allows for a finished stream; the extra 16 bytes leave room for the empty
    // stored block that the sync flush adds.
    out.packed.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.packed.data();
    z.avail_out = static_cast<uInt>(out.packed.size());
    const int status = deflate(&z, Z_SYNC_FLUSH);
    out.packed.resize(out.packed.size() - z.avail_out);
    deflateEnd(&z);
    // The stream is never finished, so success is Z_OK, not Z_STREAM_END; input left over means
    // the output space ran out.
    if (status != Z_OK || z.avail_in != 0) return false;
    out.adler = static_cast<uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size())));
    out.rawBytes = raw.size();
    return true;
}

uint32_t combineAdler(uint32_t first, uint32_t second, std::size_t secondBytes) {
    return static_cast<uint32_t>(adler32_combine(first, second, static_cast<z_off_t>(secondBytes)));
}

uint32_t chunkCrc(const char* type, const std::vector<uint8_t>& data) {
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));  // a null buffer restarts the sum
    return static_cast<uint32_t>(crc);
}
