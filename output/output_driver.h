// The contract between the stereogram pass and the output drivers. The pass reaches a
// driver only through the format table's open operation and the slots below; a driver
// reaches the pass only through this record, so neither includes the other.
//
// Layer 5, output/: the channel, the format table, the driver contract and the drivers,
// on ui/ and below. The pass in engine/ includes this folder, never the other way round.
#pragma once

#include <cstdint>

namespace dos {
struct File;
}

constexpr int max_strips = 40;

// The operations a driver's open operation installs.
using StripOperation = void (*)(uint8_t* strip);  // one finished strip, S x H dot bytes
using FinishOperation = void (*)();
using ErrorOperation = int (*)();  // nonzero after an output failure
// The pass's progress mark for a strip: the drivers call it with 100 once a strip is out.
using ProgressOperation = void (*)(int strip, int percent);

// The state of the conversion in progress, which the output drivers read; the pass sets
// it before it calls a driver's open operation.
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
    ProgressOperation showStripProgress = nullptr;
};
extern StereoPass stereoPass;

// The head of every printer driver's state: what its open operation was given, and
// whether output failed since (the driver's error status).
struct DriverHead {
    dos::File* stream = nullptr;
    int format = 0;
    uint16_t error = 0;
    int showFusionDots = 0, scaleToFit = 0;
};

// The start of a printer driver's open operation on its state `State` (derived from
// DriverHead): the head from the open's arguments, no failure yet, and the driver's
// operations in the pass's record, with the head's failure as its error status.
template <auto& State>
void startDriver(dos::File* stream, int format, int showFusionDots, int scaleToFit, StripOperation writeStrip,
                 FinishOperation finish) {
    DriverHead& head = State;
    head = DriverHead{stream, format, 0, showFusionDots, scaleToFit};
    stereoPass.writeStrip = writeStrip;
    stereoPass.finish = finish;
    stereoPass.errorStatus = [] { return static_cast<int>(State.error); };
}
