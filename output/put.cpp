/*
 * Sends bytes, text and formatted numbers to a stream or, when it is null, to the port. Numbers
 * become text in a local array and pass through writeString, so only writeByte, writeString and
 * putBlock choose the destination. The put routines wrap these and keep the outcome in the
 * caller's flag, which must be 0 before the first call.
 */
#include "output/put.h"

#include <cstdio>
#include <cstring>

#include "output/channel.h"

namespace {

// To the port byte by byte, stopping at the first byte that fails.
int portBytes(const uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!portPutByte(bytes[i])) return 0;
    return 1;
}

void sticky(uint16_t* error, int written) { *error = written ? 0 : 1; }

}  // namespace

int writeByte(dos::File* stream, int byte) {
    // Only the low 8 bits go out: 0x141 is sent as 0x41.
    const uint8_t b = static_cast<uint8_t>(byte);
    if (!stream) return portPutByte(b);
    return dos::fwrite(&b, 1, 1, stream) == 1 ? 1 : 0;
}

int writeString(dos::File* stream, const char* text) {
    // The length ends at the first zero byte, so data that may hold zeros needs putBlock.
    const std::size_t n = std::strlen(text);
    if (!stream) return portBytes(reinterpret_cast<const uint8_t*>(text), n);
    // An empty text is one item of no bytes, which the stream reports as none written.
    return n == 0 || dos::fwrite(text, n, 1, stream) == 1 ? 1 : 0;
}

int writeNumber(dos::File* stream, int value) {
    char digits[8];
    // The cast wraps to 16 bits, so 40000 prints as -25536; the longest result, -32768, fills
    // seven of the eight bytes with its zero.
    std::snprintf(digits, sizeof digits, "%d", static_cast<int16_t>(value));
    return writeString(stream, digits);
}

int writeHexByte(dos::File* stream, int value) {
    constexpr char hex[] = "0123456789ABCDEF";
    const char digits[3] = {hex[(value >> 4) & 0xF], hex[value & 0xF], '\0'};
    return writeString(stream, digits);
}

int writeNumberText(dos::File* stream, int value, const char* text) {
    // A failed number stops here and the text is not tried.
    return writeNumber(stream, value) && writeString(stream, text) ? 1 : 0;
}

void putByte(dos::File* stream, int byte, uint16_t* error) {
    if (!*error) sticky(error, writeByte(stream, byte));
}

void putString(dos::File* stream, const char* text, uint16_t* error) {
    if (!*error) sticky(error, writeString(stream, text));
}

void putNumber(dos::File* stream, int value, uint16_t* error) {
    if (!*error) sticky(error, writeNumber(stream, value));
}

void putHexByte(dos::File* stream, int value, uint16_t* error) {
    if (!*error) sticky(error, writeHexByte(stream, value));
}

void putNumberText(dos::File* stream, int value, const char* text, uint16_t* error) {
    if (!*error) sticky(error, writeNumberText(stream, value, text));
}

void putBlock(const void* data, std::size_t size, std::size_t count, dos::File* stream, uint16_t* error) {
    if (*error) return;
    if (!stream) {
        sticky(error, portBytes(static_cast<const uint8_t*>(data), size * count));
        return;
    }
    // With a size of 0 fwrite returns 0 whatever the count, so an empty block is counted as
    // written before the comparison.
    sticky(error, size * count == 0 || dos::fwrite(data, size, count, stream) == count);
}
