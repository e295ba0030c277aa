// One picture through the workshop's engine on the virtual PC (which must be on), into
// the bytes of the output file (given to a sink as they are made) and, when asked, of
// the reveal picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/byte_sink.h"
#include "cli/output_kinds.h"
#include "cli/picture.h"
#include "core/colormap.h"

struct ConversionSettings {
    const OutputKind* kind = nullptr;
    int strip = 0;             // 0: the default for the width
    uint32_t seed = 0;
    bool invert = false, crossEyed = false, fusionDots = false, scaleToFit = false;
    int depth = 0;             // cap on the depth levels; 0: none
    double depthFraction = 0;  // share of the far separation the nearest point loses; 0: the default
    int relative = -1;         // colour map: -1 default, 0 absolute, 1 relative
    int quantumShift = -1;     // -1: the default
    std::vector<int> levels;   // levels of colours 0, 1, ...
    int sizeWidth = 0, sizeHeight = 0;
    const Picture* pattern = nullptr;
    bool reveal = false;
    std::string outputName;    // the output file's name, which some formats record
    // Off the workshop's screens (cli/off_screen.h):
    double dpi = 0;            // --dpi; 0: not given
    double eyeSeparation = 0;  // --eye-separation in inches; 0: not given
    int guides = -1;           // -1: the default (top), 0 none, 1 top, 2 bottom
    int guideSize = 0;         // 0: the default for the separation
    double patternScale = 0;   // 0: the pattern as wide as the far separation
    const Picture* texture = nullptr;
    bool tileable = false;
    int threads = 1;           // to make one picture with
};

// Whether the settings ask for what only the pass off the screens does.
bool offScreenOnly(const ConversionSettings& s);

// The colour-to-level map the set-up dialog would leave for these settings.
ColorMap conversionColourMap(const ConversionSettings& s, int colors, bool depthMap);

struct Conversion {
    std::string fault;             // empty when the picture was converted
    std::vector<uint8_t> reveal;   // the reveal PNG
    std::string warning;           // a choice of depth the eyes may not fuse; empty: none
};

// The nearest point of a depth map keeps this share of the background's separation
// unless told otherwise: comfortable to fuse, as common generators keep about 0.8.
constexpr double default_depth_fraction = 0.25;

// The number of levels a depth map is spread over (0 .. count - 1) with strip width S
// and a quantum of 1 << shift pixels: --depth N caps it at the strip's limit, otherwise
// the top level takes the share of S given by the depth fraction.
int depthLevels(const ConversionSettings& s, int stripWidth, int quantumShift);

// The output goes to `output` only once the picture has been converted; with a fault it
// may have had part of a file.
Conversion convertPicture(const Picture& input, const ConversionSettings& s, const ByteSink& output);
