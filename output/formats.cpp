/*
 * Ties each output format number to its list label, default file extension and driver open
 * function, so that choosing a driver is an array lookup and one call.
 */
#include "output/formats.h"

#include "output/bitmap_writer.h"
#include "output/epson.h"
#include "output/hpgl.h"
#include "output/okidata.h"
#include "output/pcl.h"
#include "output/postscript.h"

// A row's position is its format number, and the drivers test for the same numbers: openOkidata
// accepts only 17, openHpgl 19 and 20. A row inserted above Okidata would make it 18, and its open
// would end in InternalError; stored Config values would shift too.
const std::array<OutputFormat, output_format_count> outputFormats = {{
    // label, extension, open operation, disk only
    {"No Output", "", nullptr, false},
    {"Bit map (black/white)", "bm", openBitmapWriter, true},
    {"Bit map (color, 1 plane)", "bm", openBitmapWriter, true},
    {"Bit map (color, 4 planes)", "bm", openBitmapWriter, true},
    {"Epson EX", "ex", openEpson, false},
    {"Epson FX", "fx", openEpson, false},
    {"Epson LQ", "lq", openEpson, false},
    {"Epson LQ (color)", "lqc", openEpson, false},
    {"Epson MX", "mx", openEpson, false},
    {"Epson RX", "rx", openEpson, false},
    {"HP DeskJet", "dkj", openPcl, false},
    {"HP Laserjet", "pcl", openPcl, false},
    {"HP ThinkJet (HP Mode)", "tkj", openThinkJet, false},
    {"HP ThinkJet (Alt Mode)", "tja", openEpson, false},
    {"IBM Graphics Printer", "igp", openEpson, false},
    {"IBM Proprinter", "ipp", openEpson, false},
    {"IBM Proprinter (color)", "ipc", openEpson, false},
    {"Okidata", "oki", openOkidata, false},
    {"PCX format", "pcx", openBitmapWriter, true},
    {"Plotter (HPGL) 1 Color", "pgl", openHpgl, false},
    {"Plotter (HPGL) 4 Color", "pgl", openHpgl, false},
    {"PostScript", "ps", openPostScript, false},
    {"PostScript (color)", "cps", openPostScript, false},
    {"Star NX", "str", openEpson, false},
    {"TIFF (black/white)", "tif", openBitmapWriter, true},
    {"TIFF (color)", "tif", openBitmapWriter, true},
    {"TIFF (gray scale)", "tif", openBitmapWriter, true},
}};
// The size comes from output_format_count, not from the rows written above, so adding a format
// means changing that constant and this number together.
static_assert(outputFormats.size() == 27);
