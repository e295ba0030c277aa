// The bitmap writer: the stereogram as an uncompressed bit map file, for the three plain
// bit map formats (1, 2, 3) and as the temporary picture that "PCX format" (18) and the
// TIFF formats (24, 25, 26) are converted from when the output is finished.
#pragma once

#include "platform/dos/dos.h"

// The open operation of formats 1, 2, 3, 18, 24, 25 and 26.
int openBitmapWriter(dos::File* stream, int format, int showFusionDots, int scaleToFit);

// The name of the temporary bit map beside the output file.
constexpr const char* bitmap_temp_file = "X092264";
constexpr const char* bitmap_temp_extension = "BM";
