#include "output/bit_packing.h"

namespace {

uint8_t rotateRight(uint8_t v, unsigned n) {
    n &= 7;
    return static_cast<uint8_t>(n ? (v >> n | v << (8 - n)) : v);
}

}  // namespace

unsigned extractBits(uint8_t* out, uint8_t* in, unsigned n, unsigned bits) {
    // The accumulator starts as a lone sentinel bit; when it has been shifted out of
    // the top, eight data bits have come in.
    unsigned acc = 1;
    unsigned stored = 0;
    for (unsigned i = 0; i < n; ++i) {
        uint8_t v = in[i];
        for (unsigned b = 0; b < bits; ++b) {
            const unsigned bit = v & 1u;
            v = rotateRight(v, 1);
            acc = acc << 1 | bit;
            if (acc & 0x100) {
                out[stored++] = static_cast<uint8_t>(acc);
                acc = 1;
            }
        }
        in[i] = v;
    }
    return stored;
}

void rotateBits(uint8_t* buffer, unsigned n, unsigned bits) {
    const unsigned right = (8 - (bits & 7)) & 7;  // a left rotation by bits
    if (right == 0) return;
    for (unsigned i = 0; i < n; ++i) buffer[i] = rotateRight(buffer[i], right);
}
