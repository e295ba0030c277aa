#include "output/formats.h"

#include "output/epson.h"
#include "output/okidata.h"

// The drivers' open operations join this table as the drivers are written.
const std::array<OutputFormat, output_format_count> outputFormats = {{
    // label, extension, open operation, disk only
    {"No Output", "", nullptr, false},
    {"Bit map (black/white)", "bm", nullptr, true},
    {"Bit map (color, 1 plane)", "bm", nullptr, true},
    {"Bit map (color, 4 planes)", "bm", nullptr, true},
    {"Epson EX", "ex", openEpson, false},
    {"Epson FX", "fx", openEpson, false},
    {"Epson LQ", "lq", openEpson, false},
    {"Epson LQ (color)", "lqc", openEpson, false},
    {"Epson MX", "mx", openEpson, false},
    {"Epson RX", "rx", openEpson, false},
    {"HP DeskJet", "dkj", nullptr, false},
    {"HP Laserjet", "pcl", nullptr, false},
    {"HP ThinkJet (HP Mode)", "tkj", nullptr, false},
    {"HP ThinkJet (Alt Mode)", "tja", openEpson, false},
    {"IBM Graphics Printer", "igp", openEpson, false},
    {"IBM Proprinter", "ipp", openEpson, false},
    {"IBM Proprinter (color)", "ipc", openEpson, false},
    {"Okidata", "oki", openOkidata, false},
    {"PCX format", "pcx", nullptr, true},
    {"Plotter (HPGL) 1 Color", "pgl", nullptr, false},
    {"Plotter (HPGL) 4 Color", "pgl", nullptr, false},
    {"PostScript", "ps", nullptr, false},
    {"PostScript (color)", "cps", nullptr, false},
    {"Star NX", "str", openEpson, false},
    {"TIFF (black/white)", "tif", nullptr, true},
    {"TIFF (color)", "tif", nullptr, true},
    {"TIFF (gray scale)", "tif", nullptr, true},
}};
static_assert(outputFormats.size() == 27);
