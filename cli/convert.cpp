// The conversion as the workshop's pass makes it (preparePass, the driver's open, the
// strips, finish), driven without a user: messages are collected instead of shown, and
// nothing waits for a key.
#include "cli/convert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/canvas.h"
#include "cli/machine.h"
#include "cli/off_screen.h"
#include "cli/pattern.h"
#include "cli/render.h"
#include "cli/reveal.h"
#include "cli/scale.h"
#include "core/colormap.h"
#include "engine/generator.h"
#include "engine/packing.h"
#include "engine/stereo.h"
#include "output/channel.h"
#include "output/formats.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/vga/vga.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

std::vector<int> messagesShown;
void recordMessage(int number) { messagesShown.push_back(number); }
bool shown(int number) { return std::find(messagesShown.begin(), messagesShown.end(), number) != messagesShown.end(); }

// The levels of a depth map, handed to the pass strip by strip: every sample value's
// level is looked up in a table made once.
struct DepthSource {
    const Picture* picture = nullptr;
    const Canvas* canvas = nullptr;
    std::vector<int8_t> levelOf;
    bool invert = false, negate = false;
    uint16_t steps = 0;  // count - 1
};
DepthSource depth;

// The common map, bytes up to 255, by the table's formula computed a vector of pixels at
// a time rather than looked up one by one.
template <bool invert, bool negate>
void levelsOfBytes(uint8_t* __restrict__ out, const uint8_t* __restrict__ in, int n, unsigned steps) {
    for (int i = 0; i < n; ++i) {
        const unsigned near = invert ? 255u - in[i] : in[i];
        const unsigned level = (near * steps + 127u) / 255u;
        out[i] = static_cast<uint8_t>(negate ? 0u - level : level);
    }
}

void levelsOf255(uint8_t* out, const uint8_t* in, int n) {
    const unsigned steps = depth.steps;
    if (depth.invert) depth.negate ? levelsOfBytes<true, true>(out, in, n, steps) : levelsOfBytes<true, false>(out, in, n, steps);
    else depth.negate ? levelsOfBytes<false, true>(out, in, n, steps) : levelsOfBytes<false, false>(out, in, n, steps);
}

template <typename Sample>
void lookUpLevels(uint8_t* __restrict__ out, const Sample* __restrict__ samples, const int8_t* __restrict__ levelOf, int n) {
    for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(levelOf[samples[i]]);
}

void levelsOfStrip(uint8_t* strip, unsigned k, unsigned width, unsigned height) {
    const Picture& p = *depth.picture;
    const Canvas& c = *depth.canvas;
    const int8_t* levelOf = depth.levelOf.data();
    // The strip's columns that lie on the picture; the rest is background (level 0).
    const int x0 = static_cast<int>(k * width);
    const int from = std::max(x0, c.pictureX), to = std::min(x0 + static_cast<int>(width), c.pictureX + c.pictureWidth);
    const int lead = std::clamp(from - x0, 0, static_cast<int>(width)), used = std::max(0, to - from);
    for (unsigned y = 0; y < height; ++y) {
        uint8_t* out = strip + y * width;
        const int py = static_cast<int>(y);
        if (used == 0 || py < c.pictureY || py >= c.pictureY + c.pictureHeight) {
            std::memset(out, 0, width);
            continue;
        }
        std::memset(out, 0, static_cast<std::size_t>(lead));
        std::memset(out + lead + used, 0, width - static_cast<unsigned>(lead + used));
        const std::size_t rowStart = static_cast<std::size_t>(py) * static_cast<std::size_t>(p.width);
        if (p.kind == Picture::Kind::grey && p.samples.wide()) {
            lookUpLevels(out + lead, p.samples.words() + rowStart + from, levelOf, used);
        } else if (p.kind == Picture::Kind::grey && p.maxValue == 255) {
            levelsOf255(out + lead, p.samples.bytes() + rowStart + from, used);
        } else if (p.kind == Picture::Kind::grey) {
            lookUpLevels(out + lead, p.samples.bytes() + rowStart + from, levelOf, used);
        } else {
            for (int x = from; x < to; ++x) out[x - x0] = static_cast<uint8_t>(levelOf[p.lightness(x, py)]);
        }
    }
}

std::vector<uint8_t> firstStrip;
void patternStrip(uint8_t* strip, unsigned width, unsigned height) {
    std::memcpy(strip, firstStrip.data(), static_cast<std::size_t>(width) * height);
}

void noStrip(uint8_t*) {}
void noProgress(int, int) {}
void noFinish() {}

// The map as the set-up dialog would leave it: levels kept in 0 .. N - 1.
ColorMap colourMapFor(const ConversionSettings& s, int colors, bool depthMap) {
    ColorMap m;
    setDefaultColorMap(m, colors);
    if (s.relative >= 0) m.relative = static_cast<uint16_t>(s.relative);
    if (s.quantumShift >= 0) m.quantumShift = static_cast<uint16_t>(s.quantumShift);
    else if (depthMap) m.quantumShift = 0;
    for (std::size_t i = 0; i < s.levels.size() && i < 16; ++i)
        m.level[i] = static_cast<int8_t>((s.levels[i] % colors + colors) % colors);
    // Crossed eyes see the depth inside out: every level mirrored.
    if (s.crossEyed)
        for (int8_t& l : m.level) l = static_cast<int8_t>((colors - l) % colors);
    return m;
}

// Light is near (dark with --invert), spread over levels 0 .. count - 1; crossed eyes
// take the levels mirrored.
void buildLevelTable(const Picture& placed, const Canvas& c, const ConversionSettings& s, int count) {
    depth.picture = &placed;
    depth.canvas = &c;
    const uint32_t max = placed.maxValue;
    depth.levelOf.assign(max + 1, 0);
    depth.invert = s.invert;
    depth.negate = s.crossEyed;
    depth.steps = static_cast<uint16_t>(count > 1 ? count - 1 : 0);
    for (uint32_t v = 0; v <= max; ++v) {
        const uint32_t near = s.invert ? max - v : v;
        const int level = count > 1 ? static_cast<int>((near * static_cast<uint32_t>(count - 1) + max / 2) / max) : 0;
        depth.levelOf[v] = static_cast<int8_t>(s.crossEyed ? -level : level);
    }
}

// Colour numbers onto the screen; on a two-colour screen colour 2 is drawn as the
// workshop draws it, a checkerboard, which the pass recognises again.
void putColoursOnScreen(const Picture& placed) {
    const bool twoColour = num_colors() == 3;
    for (int y = 0; y < placed.height; ++y)
        for (int x = 0; x < placed.width; ++x) {
            uint16_t v = placed.at(x, y);
            if (twoColour && v == 2) v = (x + y) % 2 == 0 ? 1 : 0;
            vga::put_pixel(x, y, static_cast<uint8_t>(v));
        }
    vga::touch();
}

std::vector<uint8_t> colourNibbles(const Picture& placed) {
    std::vector<uint8_t> n(static_cast<std::size_t>(placed.width) * static_cast<std::size_t>(placed.height) / 2, 0);
    for (int y = 0; y < placed.height; ++y)
        for (int x = 0; x < placed.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(placed.width) + static_cast<std::size_t>(x)) / 2;
            n[i] |= static_cast<uint8_t>((placed.at(x, y) & 0x0F) << (x % 2 ? 0 : 4));
        }
    return n;
}

void setPassGeometry(const Canvas& c) {
    StereoPass& pass = stereoPass;
    pass.stripWidth = static_cast<uint16_t>(c.stripWidth);
    const FusionGeometry g = fusionGeometry(c.width, c.height, c.stripWidth);
    pass.fusionWidth = g.width;
    pass.fusionLength = g.length;
    pass.fusionStrip = g.strip;
    pass.fusionColumn = g.column;
    pass.regionX = pass.regionY = 0;
    pass.regionWidth = static_cast<uint16_t>(c.width);
    pass.regionHeight = static_cast<uint16_t>(c.height);
}

std::string messageFault(const Canvas& c) {
    if (shown(0)) return "not enough memory for a picture of " + std::to_string(c.width) + " x " + std::to_string(c.height);
    if (shown(20))
        return "the levels are too great to convert with strip width " + std::to_string(c.stripWidth) +
               " (for a picture from another program, try --map absolute)";
    return "";
}

// The driver's file, read back through DOS (which knows its host name), into the sink.
bool readDosFile(const std::string& name, const ByteSink& sink) {
    dos::File* f = dos::fopen(name.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> block(65536);
    std::size_t n = 0;
    while ((n = dos::fread(block.data(), 1, block.size(), f)) > 0) sink(block.data(), n);
    dos::fclose(f);
    return true;
}

// The output's name on drive C: as a user would type it into the workshop's file
// selector, since some formats record the name they were written under: the selector
// keeps the case typed and adds the format's extension, so "out.ps" is C:\out.ps and
// "out" C:\out.ps too. Parts longer than 8.3 are cut as DOS cuts them.
std::string dosNameFor(const std::string& outputName, const char* extension) {
    std::string base = outputName.substr(outputName.find_last_of('/') == std::string::npos ? 0 : outputName.find_last_of('/') + 1);
    if (base.empty() || base == "-") base = std::string("TESSARIX.") + extension;
    const std::size_t dot = base.find_last_of('.');
    std::string stem = base.substr(0, dot), ext = dot == std::string::npos ? extension : base.substr(dot + 1);
    auto dosChars = [](std::string s, std::size_t n) {
        std::string out;
        for (char ch : s) {
            const unsigned char c = static_cast<unsigned char>(ch);
            if (std::isalnum(c) || std::strchr("_-$~!#%&@^()", ch)) out += ch;
            if (out.size() == n) break;
        }
        return out;
    };
    stem = dosChars(stem, 8);
    ext = dosChars(ext, 3);
    return "C:\\" + (stem.empty() ? std::string("TESSARIX") : stem) + (ext.empty() ? "" : "." + ext);
}

struct PassHooks {
    PassHooks() { set_message_handler(recordMessage); }
    ~PassHooks() {
        set_message_handler(nullptr);
        stripSources = StripSources{};
        depth = DepthSource{};
        firstStrip.clear();
    }
};

// The pass over the picture, on its canvas, in its mode.
Conversion runPass(const Picture& placed, const Canvas& c, const ConversionSettings& s, const ByteSink& output) {
    Conversion result;
    const bool screenOnly = s.kind->format != 0;
    PassHooks hooks;
    messagesShown.clear();
    const bool depthMap = placed.kind != Picture::Kind::indexed;
    const ColorMap map = colourMapFor(s, num_colors(), depthMap);
    const int limit = (c.stripWidth >> map.quantumShift) - 1;
    if (limit < 1) return {"strip width " + std::to_string(c.stripWidth) + " leaves no room for depth at this quantum", {}, {}};
    const int count = depthLevels(s, c.stripWidth, map.quantumShift);
    if (depthMap && (s.depth || s.depthFraction > 0)) {
        const int nearSeparation = c.stripWidth - ((count - 1) << map.quantumShift);
        if (2 * nearSeparation < c.stripWidth)
            result.warning = "the nearest point repeats every " + std::to_string(nearSeparation) + " pixels, less than half of the " +
                             std::to_string(c.stripWidth) + " of the background: eyes may not fuse it (the default is --depth-fraction " +
                             std::to_string(default_depth_fraction).substr(0, 4) + ")";
    }
    if (depthMap) {
        buildLevelTable(placed, c, s, count);
        stripSources.levels = levelsOfStrip;
    }
    if (s.pattern) {
        firstStrip = patternDots(*s.pattern, c.stripWidth, c.height);
        stripSources.firstStrip = patternStrip;
    }

    std::srand(s.seed);
    freshDotIndex = 0;
    preparePass(1);
    setPassGeometry(c);
    // Nobody watches the screen: no progress marks on it, no strip to show.
    stereoPass.showStripProgress = noProgress;
    stereoPass.writeStrip = noStrip;

    dos::File* stream = nullptr;
    const OutputFormat& format = outputFormats[static_cast<std::size_t>(s.kind->format)];
    const std::string dosName = dosNameFor(s.outputName, format.extension);
    if (screenOnly) {
        if (!format.open) return {std::string("the driver for \"") + format.label + "\" is not part of this build", {}, {}};
        std::strncpy(outputFileName, dosName.c_str(), output_file_name_size - 1);
        stream = dos::fopen(dosName.c_str(), "wb");
        if (!stream) return {"cannot create the output file in the work folder " + workFolder(), {}, {}};
    }

    mouse_hide();
    std::vector<uint8_t> dots;  // the finished stereogram, four bits a pixel
    uint8_t* screenBuffer = nullptr;
    bool converted = false;
    if (!screenOnly || format.open(stream, s.kind->format, s.fusionDots, s.scaleToFit)) {
        if (c.mode >= 0) {
            if (!depthMap) putColoursOnScreen(placed);
            screenBuffer = runConversion(0, 0, c.width, c.height, map);
            converted = screenBuffer != nullptr;
        } else {
            dots = depthMap ? std::vector<uint8_t>(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) / 2, 0)
                            : colourNibbles(placed);
            setCaptureBuffer(dots.data(), static_cast<unsigned>(c.width), static_cast<unsigned>(c.height));
            stereoPass.writeStrip = noStrip;
            stereoPass.finish = noFinish;
            stereoPass.showStripProgress = noProgress;
            int levelError = 0;
            converted = convertStrips(map, levelError) && !levelError;
            if (levelError) messagesShown.push_back(20);
            stereoPass.finish();
        }
    }
    mouse_show();
    // On the screen only the reveal view reads the dots again.
    if (screenBuffer && s.reveal)
        dots.assign(screenBuffer, screenBuffer + static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) / 2);

    result.fault = messageFault(c);
    if (result.fault.empty() && screenOnly && stereoPass.errorStatus()) result.fault = "the output could not be written";
    if (result.fault.empty() && !converted) result.fault = "the conversion failed";
    if (screenOnly) {
        if (result.fault.empty() && !readDosFile(dosName, output))
            result.fault = "the output file could not be read back from the work folder";
        dos::remove(dosName.c_str());
    }
    if (result.fault.empty()) {
        if (s.reveal) result.reveal = revealPng(dots, c, map.quantumShift, depthMap, count, s);
        if (s.reveal && result.reveal.empty()) result.fault = "the reveal picture could not be made";
    }
    if (result.fault.empty() && !screenOnly && !stereogramPng(screenBuffer, dots, c, s.kind->png, s.fusionDots, output))
        result.fault = "the output could not be made";
    if (screenBuffer) heap::free(screenBuffer);
    return result;
}

}  // namespace

ColorMap conversionColourMap(const ConversionSettings& s, int colors, bool depthMap) { return colourMapFor(s, colors, depthMap); }

bool offScreenOnly(const ConversionSettings& s) {
    return s.dpi > 0 || s.eyeSeparation > 0 || s.guides >= 0 || s.guideSize > 0 || s.patternScale > 0 || s.texture ||
           s.tileable;
}

int depthLevels(const ConversionSettings& s, int stripWidth, int quantumShift) {
    const int limit = (stripWidth >> quantumShift) - 1;
    if (limit < 1) return 0;
    if (s.depth) return std::min(s.depth, limit);
    const double fraction = s.depthFraction > 0 ? s.depthFraction : default_depth_fraction;
    const int top = static_cast<int>(std::lround(fraction * stripWidth / (1 << quantumShift)));
    return std::min(std::max(top, 1), limit - 1) + 1;
}

Conversion convertPicture(const Picture& input, const ConversionSettings& s, const ByteSink& output) {
    std::optional<Picture> resized;
    if (s.sizeWidth) resized = scaledPicture(input, s.sizeWidth, s.sizeHeight);
    const Picture& sized = resized ? *resized : input;
    // A PNG of any other size than the workshop's screens is made off them, row by row.
    if (s.kind->format == 0 && (offScreenOnly(s) || !onAWorkshopScreen(sized))) return convertOffScreen(sized, s, output);
    Canvas c;
    if (std::string fault = chooseCanvas(sized, s.kind->format != 0, s.strip, c); !fault.empty()) return {fault, {}, {}};
    const std::optional<Picture> moved = placedOnCanvas(sized, c);
    const Picture& placed = moved ? *moved : sized;
    // Off the screen the picture is converted in the colours of the 640 x 480 screen.
    if (std::string fault = enterMode(c.mode >= 0 ? c.mode : 5, c.mode >= 0 ? c.adapter : 9); !fault.empty())
        return {fault, {}, {}};
    // The workshop checks after every action that its heap is sound and every block given
    // back; a conversion here is held to the same.
    const uint32_t freeBefore = heap::free_above_top();
    Conversion result = runPass(placed, c, s, output);
    if (heap::check() == heap::heap_corrupt || heap::free_above_top() != freeBefore) {
        markMachineDamaged();
        if (result.fault.empty()) result.fault = "internal error: the conversion damaged the virtual PC's memory";
    }
    return result;
}
