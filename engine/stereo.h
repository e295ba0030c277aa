// The stereogram pass: one whole conversion of the screen into a stereogram, strip by
// strip, streamed to the chosen output driver and then shown in place of the picture.
#pragma once

#include <cstdint>

#include "engine/colormap.h"

constexpr int max_strips = 40;

// The operations a driver's open operation installs.
using StripOperation = void (*)(uint8_t* strip);  // one finished strip, S x H dot bytes
using FinishOperation = void (*)();
using ErrorOperation = int (*)();  // nonzero after an output failure

// The state of the conversion in progress, which the output drivers read.
struct StereoPass {
    uint16_t stripWidth = 0;    // S: a multiple of 8 that divides the screen width
    uint16_t regionX = 0, regionY = 0;
    uint16_t regionWidth = 0, regionHeight = 0;
    uint16_t stripIndex = 0;    // the strip being produced, 0 = left-most
    // The ring: while strip k is handed over, stripBuffers[stripBufferCount - 1 - j]
    // holds strip k - j (for strip 0, the one before it holds a copy of strip 0).
    uint8_t* stripBuffers[max_strips] = {};
    uint16_t stripBufferCount = 0;
    uint16_t fusionWidth = 0;   // of a fusion dot, in output pixels
    uint16_t fusionLength = 0;  // rows of the fusion-dot band
    uint16_t fusionStrip = 0;   // strip of the left dot; the right one is in the next
    uint16_t fusionColumn = 0;  // the dots' offset inside their strips
    // fusionWidth columns of fusionLength bytes: the first half 0, the rest 255.
    uint8_t** fusionPattern = nullptr;
    uint16_t fusionExtra = 32;  // PostScript points added for the dots
    StripOperation writeStrip = nullptr;
    FinishOperation finish = nullptr;
    ErrorOperation errorStatus = nullptr;
};
extern StereoPass stereoPass;

// S for a screen width (320, 640, 720) and interocular choice (0, 1, 2).
int stripWidthFor(int screenWidth, int interocular);

struct FusionGeometry {
    uint16_t width, length, strip, column;
};
// Where the two fusion dots lie in the output: they straddle the middle of the picture.
FusionGeometry fusionGeometry(int screenWidth, int screenHeight, int stripWidth);

struct FusionDotPlaces {
    int leftX, rightX, y;  // centres on the screen
    int rx, ry;            // radii
};
FusionDotPlaces fusionDotPlaces(int screenWidth, int screenHeight, int stripWidth);

// The whole conversion of the region (the whole screen in this program) with the
// given map and output settings; format 0 only previews. Waits for a key at the end.
void makeStereogram(int x0, int y0, int x1, int y1, int restorePalette, const ColorMap& map,
                    int format, int monochrome, int fusionDots, int scaleToFit, int toPrinter,
                    int interocular);

// The first steps of every pass: strip width, fusion geometry, the default strip and
// finish operations, no output file and no Esc abort.
void preparePass(int interocular);

// Captures, converts all strips and calls the finish operation. Gives back the capture
// buffer holding the stereogram (to be shown and freed), or null. Runs with the mouse
// pointer hidden; its messages show the pointer while they are up.
uint8_t* runConversion(int x0, int y0, int x1, int y1, const ColorMap& map);

// The region at four bits a pixel in a new heap block, or null after message 0.
uint8_t* captureRegion(int x0, int y0, int x1, int y1);

// Every strip, left to right, through the ring of strip buffers. 1 on success, 0 when
// memory was short (after message 0); levelError is set when a level was out of range.
int convertStrips(const ColorMap& map, int& levelError);

// The progress marks at the top and bottom of the strip's column, percent wide.
void showStripProgress(int strip, int percent);

// The two fusion dots at the top of the screen.
void drawFusionDots();
