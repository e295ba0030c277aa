// The stereogram pass: one whole conversion of the screen into a stereogram, strip by
// strip, streamed to the chosen output driver and then shown in place of the picture.
//
// Layer 6, engine/: the generator and the pass, on output/ (through the driver contract
// and the format table), ui/ and below. import/, setup/ and draw/ call the pass.
#pragma once

#include <cstdint>

#include "core/colormap.h"
#include "output/output_driver.h"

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

// Where convertStrips takes its strips from, for a caller with more to give than the
// screen's colours (the command-line converter): the first strip's dots in place of
// random ones, and each later strip's signed levels in place of the captured colours
// through the map. A null entry keeps the pass's own way; the workshop sets neither.
struct StripSources {
    void (*firstStrip)(uint8_t* strip, unsigned width, unsigned height) = nullptr;
    void (*levels)(uint8_t* strip, unsigned k, unsigned width, unsigned height) = nullptr;
};
extern StripSources stripSources;

// The region at four bits a pixel in a new heap block, or null after message 0.
uint8_t* captureRegion(int x0, int y0, int x1, int y1);

// Every strip, left to right, through the ring of strip buffers. 1 on success, 0 when
// memory was short (after message 0); levelError is set when a level was out of range.
int convertStrips(const ColorMap& map, int& levelError);

// The progress marks at the top and bottom of the strip's column, percent wide.
void showStripProgress(int strip, int percent);

// The two fusion dots at the top of the screen.
void drawFusionDots();
