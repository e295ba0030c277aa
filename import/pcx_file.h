// The PCX file as the import reads it: the header fields it looks at, the nine picture
// formats it can show (each with its video mode), and the run-length decoding of one
// row of all planes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/dos/dos.h"

constexpr unsigned pcx_header_bytes = 128;
constexpr unsigned pcx_palette_entries = 16;
using PcxRgb = std::array<uint8_t, 3>;  // red, green, blue
constexpr uint8_t pcx_signature = 0x0A;
constexpr uint8_t pcx_version_without_palette = 3;

// The fields read from the 128 header bytes (little-endian); the others are ignored.
struct PcxHeader {
    uint8_t signature = 0;
    uint8_t version = 0;
    uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    std::array<PcxRgb, pcx_palette_entries> palette{};
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0;
};
PcxHeader readPcxHeader(const uint8_t* bytes /* pcx_header_bytes */);

// One supported format: a file matches when Xmax, planes and bytes per line are the
// row's and Ymax is at most 16 beyond the row's.
struct PcxFormat {
    uint16_t xmax, ymax, bytesPerLine;
    uint8_t planes;
    int videoMode;  // row of the video mode table
};
constexpr int pcx_format_count = 9;
extern const std::array<PcxFormat, pcx_format_count> pcxFormats;
constexpr unsigned pcx_height_tolerance = 16;

// The first matching row, or null.
const PcxFormat* findPcxFormat(const PcxHeader& header);

// The longest decoded row of a supported format, and the buffer that holds it.
constexpr unsigned pcx_longest_row = 4 * 320;
constexpr unsigned pcx_longest_run = 63;
constexpr unsigned pcx_row_buffer_bytes = pcx_longest_row + pcx_longest_run;

// "640x480": (Xmax + 1) mod 10000, "x", (Ymax + 1) mod 10000, at most nine characters
// and the terminating zero.
constexpr unsigned pcx_size_text_bytes = 10;
void pcxSizeText(const PcxHeader& header, char* out /* pcx_size_text_bytes */);

// Decodes `length` bytes of picture data into `row`. False when the file ends first or
// a run would go past the row's end (nothing is stored beyond `length`).
bool readPcxRow(dos::File* file, uint8_t* row, unsigned length);

// The same for the rows of a picture read one after another: the file is read in
// blocks, so a byte costs no call into DOS. It reads ahead of the row decoded, so the
// file's position afterwards is not the end of that row.
class PcxRowReader {
public:
    explicit PcxRowReader(dos::File* file) : file_(file) {}
    bool read(uint8_t* row, unsigned length);

private:
    int next() {
        if (at_ == filled_) {
            filled_ = dos::fread(block_.data(), 1, block_.size(), file_);
            at_ = 0;
            if (filled_ == 0) return EOF;
        }
        return block_[at_++];
    }
    dos::File* file_;
    std::array<uint8_t, 4096> block_{};
    std::size_t at_ = 0, filled_ = 0;
};
