// The 27 output formats: label, default extension, the driver's open operation and
// whether the format can only go to a disk file. The index is what Config stores.
#pragma once

#include <array>

#include "platform/dos/dos.h"

// A driver's open operation: stream is the disk file, or null for the printer port.
// It installs the driver's strip, finish and error operations in the stereogram pass
// and returns 1 to go on, 0 (after reporting why) to give up.
using OpenOperation = int (*)(dos::File* stream, int format, int showFusionDots, int scaleToFit);

struct OutputFormat {
    const char* label;      // as the Output Format list shows it
    const char* extension;  // default file-name extension, without the point
    OpenOperation open;     // null for "No Output"
    bool diskOnly;          // cannot be sent to a printer port
};

constexpr int output_format_count = 27;
extern const std::array<OutputFormat, output_format_count> outputFormats;
