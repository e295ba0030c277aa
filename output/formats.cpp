#include "output/formats.h"

#include "output/postscript.h"

// The drivers' open operations join this table as the drivers are written.
const std::array<OutputFormat, output_format_count> outputFormats = {{
    // label, extension, open operation, disk only
    {"No Output", "", nullptr, false},
    {"Bit map (black/white)", "bm", nullptr, true},
    {"Bit map (color, 1 plane)", "bm", nullptr, true},
    {"Bit map (color, 4 planes)", "bm", nullptr, true},
    {"Epson EX", "ex", nullptr, false},
    {"Epson FX", "fx", nullptr, false},
    {"Epson LQ", "lq", nullptr, false},
    {"Epson LQ (color)", "lqc", nullptr, false},
    {"Epson MX", "mx", nullptr, false},
    {"Epson RX", "rx", nullptr, false},
    {"HP DeskJet", "dkj", nullptr, false},
    {"HP Laserjet", "pcl", nullptr, false},
    {"HP ThinkJet (HP Mode)", "tkj", nullptr, false},
    {"HP ThinkJet (Alt Mode)", "tja", nullptr, false},
    {"IBM Graphics Printer", "igp", nullptr, false},
    {"IBM Proprinter", "ipp", nullptr, false},
    {"IBM Proprinter (color)", "ipc", nullptr, false},
    {"Okidata", "oki", nullptr, false},
    {"PCX format", "pcx", nullptr, true},
    {"Plotter (HPGL) 1 Color", "pgl", nullptr, false},
    {"Plotter (HPGL) 4 Color", "pgl", nullptr, false},
    {"PostScript", "ps", openPostScript, false},
    {"PostScript (color)", "cps", openPostScript, false},
    {"Star NX", "str", nullptr, false},
    {"TIFF (black/white)", "tif", nullptr, true},
    {"TIFF (color)", "tif", nullptr, true},
    {"TIFF (gray scale)", "tif", nullptr, true},
}};
static_assert(outputFormats.size() == 27);
