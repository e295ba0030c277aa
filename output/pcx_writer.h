// The PCX converter: the temporary bit map of the current screen (rows of planes, as the
// bitmap writer stores them for "PCX format") into a run-length encoded PCX file.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes outputName from tempName; 1 on success. On failure it has shown message 0, 2, 3
// or 6 and left no output file. The temporary file is removed in every case.
int convertToPcx(const char* outputName, const char* tempName);

// One row (all its planes as one run of bytes) in PCX run-length encoding; `out` holds
// 2 x n bytes. Returns the number of bytes stored.
std::size_t encodePcxRow(const uint8_t* row, std::size_t n, uint8_t* out);
