// The pass off the workshop's screens: a PNG at the picture's own size, any size up to
// the largest picture, made row band by row band. The rule is the engine's (each dot a
// copy of the dot one far separation to its left moved by its level, a dot already
// copied once giving a fresh dot from the strip two to the left), but the separation is
// no longer bound to the strip buffers, and every row is made on its own: the fresh dots
// of a row come from its own strip two to the left, and its first strip is drawn from
// the seed and the row's number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/byte_sink.h"
#include "cli/convert.h"
#include "cli/picture.h"
#include "cli/png_bands.h"

// A picture's resolution and the viewer's eyes when only one of them is given (inches).
constexpr double default_dpi = 100;
constexpr double default_eye_separation = 2.5;

// The far separation in pixels and the guide marks for a picture `width` wide, from the
// settings; "" or the fault, which names the option.
struct OffScreenGeometry {
    int separation = 0;
    int guideSize = 0;      // 0: no guides
    bool guidesAtBottom = false;
};
std::string offScreenGeometry(const ConversionSettings& s, int width, int height, OffScreenGeometry& out);

// How the dots are stored in the output.
struct DotColours {
    bool trueColour = false;         // dots are 0xRRGGBB; otherwise numbers into `palette`
    std::vector<uint32_t> palette;   // 0xRRGGBB
    bool screen = false;             // the 16-colour screen's: odd numbers are white in monochrome
};

// Dots into a stored PNG row of that kind: colour numbers, 0xRRGGBB as three bytes, grey,
// or one bit a pixel.
void packDots(const DotColours& c, PngKind kind, const uint32_t* dots, int width, uint8_t* row);
void packDots(const DotColours& c, PngKind kind, const uint8_t* dots, int width, uint8_t* row);

// One stereogram, or the frames of a moving one, of maps of one size. Rows are made by
// several threads at once.
class OffScreenPass {
public:
    OffScreenPass();
    ~OffScreenPass();
    OffScreenPass(const OffScreenPass&) = delete;
    OffScreenPass& operator=(const OffScreenPass&) = delete;

    // For maps of this size and kind (the first frame); "" or the fault.
    std::string prepare(const Picture& first, const ConversionSettings& s);
    // The next map (a frame: the dots of the last one are kept where its depth is the
    // same); "" or the fault (a map of another size, levels too great).
    std::string next(const Picture& map);
    // Keep each frame's dots for the next one.
    void keepFrames();

    int width() const;
    int height() const;
    const OffScreenGeometry& geometry() const;
    const DotColours& colours() const;
    // Rows y0 .. y0 + count - 1 of the current map's stereogram as dots (0xRRGGBB or
    // colour numbers, guides drawn): row r at out + r * stride. Thread-safe for
    // different rows.
    void dots(int y0, int count, uint32_t* out, std::size_t stride);
    // Row y as colour numbers a byte a dot, the same as dots() gives, where they fit
    // (not for true colour, tileable pictures or frames); false where not.
    bool dotBytes(int y, uint8_t* out) const;
    // The same rows read back to their depth, as greys (the reveal view).
    void reveal(int y0, int count, uint8_t* out, std::size_t stride) const;
    // A line when the settings make the nearest point repeat at less than half the far
    // separation (eyes may not fuse it); "" otherwise.
    std::string nearWarning() const;
    // Once a frame is made into dots: it becomes the frame the next one keeps dots of.
    void frameDone();

private:
    struct State;
    std::unique_ptr<State> st_;
};

// The PNG the pass's dots are stored in, for the kind of output asked for.
PngLayout offScreenLayout(const OffScreenPass& pass, const ConversionSettings& s);

// A depth map or level picture off the screen into a PNG (and the reveal view).
Conversion convertOffScreen(const Picture& map, const ConversionSettings& s, const ByteSink& output);

// Threads to make one picture with: one a core, up to eight.
int pictureThreads();
