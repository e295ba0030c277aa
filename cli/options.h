// The command line of tessarix: inputs, output, and the settings of the conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    std::vector<std::string> inputs;  // "-" is standard input
    std::string output;               // file, folder, or "-" for standard output
    std::string format;               // --format name; empty: from the output's extension
    std::string reveal;               // --reveal file or folder; empty: none
    std::string pattern;              // --pattern picture; empty: random dots
    int strip = 0;                    // repeat width; 0: the default for the picture's width
    std::optional<uint32_t> seed;     // none: the time of day, as the workshop seeds
    bool invert = false;
    bool crossEyed = false;
    bool fusionDots = false;
    bool scaleToFit = false;          // "Scale to fit on page" of the printer formats
    int depth = 0;                    // cap on the number of depth levels; 0: none
    double depthFraction = 0;         // share of the far separation the nearest point loses; 0: the default
    int reading = -1;                 // 1 --level-picture, 0 --depth-map, -1 by the picture's kind
    int relative = -1;                // --map: 1 relative, 0 absolute, -1 the mode's default
    int quantumShift = -1;            // --quantum 1, 2, 4, 8 as 0..3; -1 the default
    std::vector<int> levels;          // --levels: colour 0, 1, ... (the rest keep theirs)
    int sizeWidth = 0, sizeHeight = 0;  // --size; 0: the picture's own
    int jobs = 0;                     // worker processes; 0: one a core
    bool quiet = false;               // no progress bar
    bool help = false, listFormats = false, version = false;
    // Off the workshop's screens:
    double dpi = 0;                   // --dpi; 0: not given
    double eyeSeparation = 0;         // --eye-separation in inches; 0: not given
    int guides = -1;                  // --guides: 0 none, 1 top, 2 bottom; -1 the default
    int guideSize = 0;                // --guide-size; 0: the default
    double patternScale = 0;          // --pattern-scale; 0: as wide as the far separation
    std::string texture;              // --texture picture; empty: none
    bool tileable = false;
    bool animate = false;             // the inputs are the frames of one moving stereogram
    int fps = 10;
};

// Reads argv; on a fault gives back one line saying what is wrong.
std::optional<std::string> parseOptions(int argc, char** argv, Options& into);

std::string helpText();
