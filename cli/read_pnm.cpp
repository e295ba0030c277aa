// Netpbm grey and colour maps: PGM and PPM, plain (P2, P3) and raw (P5, P6), with a
// maximum value up to 65535.
#include <algorithm>
#include <cctype>

#include "cli/picture.h"

namespace {

// Header fields and plain samples are read through one position that only moves forward, so the
// order of the calls is the order of the numbers in the file.
struct Cursor {
    const FileBytes& bytes;
    std::size_t at = 0;

    void skipSpaceAndComments() {
        while (at < bytes.size()) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
            } else if (std::isspace(bytes[at])) {
                ++at;
            } else {
                return;
            }
        }
    }
    // Stops on the first byte after the digits without consuming it, which the raw formats depend
    // on. On failure out keeps its old value.
    bool number(uint64_t& out) {
        skipSpaceAndComments();
        if (at >= bytes.size() || !std::isdigit(bytes[at])) return false;
        uint64_t v = 0;
        while (at < bytes.size() && std::isdigit(bytes[at])) {
            v = v * 10 + static_cast<uint64_t>(bytes[at++] - '0');
            // Checked after each digit, so v is below 2^32 before the next multiplication by ten
            // and cannot overflow 64 bits, however long the run of digits.
            if (v > 0xFFFFFFFFull) return false;
        }
        out = v;
        return true;
    }
};

}  // namespace

std::string readPnm(const FileBytes& bytes, Picture& into) {
    // Needs at least two bytes. A letter other than 2, 3 or 6 is taken as raw grey.
    const char kindLetter = static_cast<char>(bytes[1]);
    const bool plain = kindLetter == '2' || kindLetter == '3';
    const bool colour = kindLetter == '3' || kindLetter == '6';
    Cursor c{bytes, 2};
    uint64_t w = 0, h = 0, maxValue = 0;
    if (!c.number(w) || !c.number(h) || !c.number(maxValue)) return "damaged PGM/PPM header";
    if (std::string fault = checkPictureSize(w, h); !fault.empty()) return fault;
    if (maxValue < 1 || maxValue > 65535) return "PGM/PPM maximum value " + std::to_string(maxValue) + " is not 1 to 65535";
    Picture p;
    p.kind = colour ? Picture::Kind::rgb : Picture::Kind::grey;
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    // Samples are stored unscaled: a file with maximum 100 keeps its values 0 to 100, and this
    // field tells readers what full scale is.
    p.maxValue = static_cast<uint16_t>(maxValue);
    const std::size_t count = p.sampleCount();
    const bool narrow = maxValue <= 255;
    if (plain) {
        uint8_t* bytesOut = narrow ? p.samples.makeBytes(count) : nullptr;
        uint16_t* wordsOut = narrow ? nullptr : p.samples.makeWords(count);
        for (std::size_t i = 0; i < count; ++i) {
            uint64_t v = 0;
            if (!c.number(v)) return "the picture data ends early or is damaged";
            if (v > maxValue) return "a sample is above the maximum value";
            if (narrow) bytesOut[i] = static_cast<uint8_t>(v);
            else wordsOut[i] = static_cast<uint16_t>(v);
        }
    } else {
        // Exactly one byte is skipped here, not a run of white space, because a first sample of 10
        // or 32 would look like white space too.
        if (c.at >= bytes.size() || !std::isspace(bytes[c.at])) return "damaged PGM/PPM header";
        ++c.at;  // the one white-space byte before the data
        const std::size_t each = narrow ? 1 : 2;
        // The position is at most the file's size here, so the subtraction cannot wrap. Bytes
        // beyond the needed count are ignored.
        if (bytes.size() - c.at < count * each) return "the picture data ends early";
        const uint8_t* d = bytes.data() + c.at;
        if (narrow) {
            // A byte a sample, as the engine reads them: used where it lies in the file.
            if (maxValue < 255 && *std::max_element(d, d + count) > maxValue) return "a sample is above the maximum value";
            p.samples.borrow(bytes, c.at, count);
            if (maxValue < 255) p.samples.release(0, count);  // read through once for the check
        } else {
            uint16_t* out = p.samples.makeWords(count);
            for (std::size_t i = 0; i < count; ++i) {
                // High byte first: the bytes 1 and 44 give 256 + 44 = 300.
                const unsigned v = static_cast<unsigned>(d[2 * i] << 8 | d[2 * i + 1]);
                if (v > maxValue) return "a sample is above the maximum value";
                out[i] = static_cast<uint16_t>(v);
            }
        }
    }
    // Reached only on success, so a refused file leaves the caller's picture as it was.
    into = std::move(p);
    return "";
}
