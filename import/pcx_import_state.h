// The state of the one import in progress, shared by the import's own files.
#pragma once

#include <array>
#include <cstdint>

#include "core/colormap.h"
#include "core/config.h"
#include "import/pcx_file.h"
#include "platform/dos/dos.h"

struct PcxImport : OutputCopy {
    dos::File* file = nullptr;
    uint8_t* header = nullptr;  // pcx_header_bytes
    uint8_t* row = nullptr;     // pcx_row_buffer_bytes: one decoded row of all planes
    long dataPosition = 0;      // the picture data, just behind the header
    bool open = false;          // the file and buffers belong to the import
    bool noPaletteQuestion = false;  // the opening picture: its palette goes without asking
    int paletteUsed = 0;        // the picture's palette is applied
    int dacChanged = 0;         // the VGA colour registers hold the picture's colours
    int makeOnExit = 0;
    PcxHeader info;             // of the picture shown
    // The import's own copies of the settings (the output's from OutputCopy), taken from
    // config when it starts.
    ColorMap colorMap;
    std::array<PcxRgb, pcx_palette_entries> savedDac{};  // the first 16 VGA colour registers before the picture's
};

PcxImport& pcxImport();

// Makes the picture's palette the screen's: the VGA colour registers on VGA hardware
// (saved first), the EGA palette registers otherwise; nothing on CGA and Hercules.
void applyPcxPalette(PcxImport& import);
// The saved colour registers and the mode's own palette again.
void restorePcxColourRegisters(const PcxImport& import);

// One conversion of the screen with the import's settings, then the screen cleared.
void convertPcxPicture(int format);
