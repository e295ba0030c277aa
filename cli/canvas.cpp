/*
 * Decides the region in which a picture is converted, and puts the picture there. chooseCanvas
 * tries in order a listed screen that suits the picture, the 640 x 480 screen with the picture
 * centred when a screen is required, and a canvas off the screen, padded to whole strips. Both
 * screen cases get their strip width from onScreen, which cannot pad and so demands an exact
 * division. placedOnCanvas then builds the scaled and padded copy from the finished Canvas, so it
 * must be given the one chosen for that same picture.
 */
#include "cli/canvas.h"

#include <algorithm>
#include <array>

#include "cli/fault_marks.h"
#include "cli/scale.h"
#include "engine/stereo.h"

namespace {

struct ScreenSize {
    int width, height, mode, adapter, colours;
};
constexpr std::array<ScreenSize, 5> screen_sizes = {{
    // width, height, video mode, adapter code, colour numbers a picture may use
    {320, 200, 0, 9, 4},
    {640, 200, 1, 9, 3},   // two colours and the dithered third
    {640, 350, 4, 9, 16},
    {640, 480, 5, 9, 16},
    {720, 348, 6, 7, 3},   // the Hercules card: two colours and the dithered third
}};
static_assert(screen_sizes.size() == 5);

constexpr int fallback_mode = 5;  // 640 x 480, 16 colours: where other sizes are fitted

const ScreenSize* screenOfMode(int mode) {
    for (const ScreenSize& s : screen_sizes)
        if (s.mode == mode) return &s;
    return nullptr;
}

int highestColour(const Picture& p) {
    // Pictures without colour numbers count as 0, so they pass the colour test of every screen.
    if (p.kind != Picture::Kind::indexed) return 0;
    int highest = 0;
    for (std::size_t i = 0; i < p.samples.size(); ++i) highest = std::max<int>(highest, p.samples[i]);
    return highest;
}

// A default repeat width: about a tenth of the width, within the generator's range,
// wide enough for at most 40 strips.
int defaultStrip(int width) {
    // Rounds a tenth of the width to the nearest multiple of 8: 500 gives 54 / 8 * 8 = 48.
    int s = std::clamp((width / 10 + 4) / 8 * 8, 16, 80);
    // The narrowest multiple of 8 that covers the width in 40 strips: 16 for 500 pixels, 80 for
    // 3200.
    const int fewest = (width + 40 * 8 - 1) / (40 * 8) * 8;
    return std::max(s, fewest);
}

std::string onScreen(const Canvas& c, int strip, Canvas& out) {
    out = c;
    out.stripWidth = strip ? strip : stripWidthFor(c.width, 1);
    if (c.width % out.stripWidth) {
        // A choice of the command line that this screen cannot take: a usage error.
        std::string choices;
        // For 720 pixels this lists 24, 40, 48, 72, 80; 8 and 16 divide it too but make 90 and 45
        // strips.
        for (int s = 8; s <= 80; s += 8)
            if (c.width % s == 0 && c.width / s <= 40) choices += (choices.empty() ? "" : ", ") + std::to_string(s);
        return std::string(1, usage_fault_mark) + "--strip " + std::to_string(out.stripWidth) + " does not divide the " +
               std::to_string(c.width) + "-pixel screen; it takes " + choices;
    }
    // A width can divide the screen and still be too narrow: 8 on 640 pixels makes 80 strips.
    if (c.width / out.stripWidth > 40)
        return "strip width " + std::to_string(out.stripWidth) + " makes more than 40 strips on the " +
               std::to_string(c.width) + "-pixel screen";
    return "";
}

}  // namespace

int screenModeFor(int width, int height, int* colours) {
    for (const ScreenSize& s : screen_sizes)
        if (s.width == width && s.height == height) {
            if (colours) *colours = s.colours;
            return s.mode;
        }
    return -1;
}

bool onAWorkshopScreen(const Picture& p) {
    if (p.pcxMode >= 0) return true;
    int colours = 0;
    // Colour numbers start at 0, so a 16-colour screen takes a highest number of 15. The size
    // lookup must come first, as it fills in the count compared here.
    return screenModeFor(p.width, p.height, &colours) >= 0 && highestColour(p) < colours;
}

std::string chooseCanvas(const Picture& p, bool screenOnly, int strip, Canvas& out) {
    Canvas c;
    c.pictureWidth = p.width;
    c.pictureHeight = p.height;
    const int mode = p.pcxMode >= 0 ? p.pcxMode : screenModeFor(p.width, p.height);
    const ScreenSize* screen = mode >= 0 ? screenOfMode(mode) : nullptr;
    if (p.pcxMode >= 0 && !screen)
        return "a picture of this kind cannot be displayed with any video adapter";
    // A PCX brings its own mode and skips the colour test; another picture with too many colours
    // for its screen falls through to the cases below.
    if (screen && (p.pcxMode >= 0 || highestColour(p) < screen->colours)) {
        c.mode = mode;
        c.adapter = screen->adapter;
        c.width = c.outputWidth = screen->width;
        c.height = screen->height;
        return onScreen(c, strip, out);
    }
    if (screenOnly) {
        // The workshop's formats need one of its screens: the picture is fitted into the
        // 640 x 480 one, in the middle, with background around it.
        const ScreenSize& s = *screenOfMode(fallback_mode);
        c.mode = s.mode;
        c.adapter = s.adapter;
        c.width = c.outputWidth = s.width;
        c.height = s.height;
        fitInside(p.width, p.height, s.width, s.height, c.pictureWidth, c.pictureHeight);
        c.pictureX = (s.width - c.pictureWidth) / 2;
        c.pictureY = (s.height - c.pictureHeight) / 2;
        return onScreen(c, strip, out);
    }
    // Each limit is the smaller of the picture's side and the maximum, so the box is never larger
    // than the picture: 6400 x 1000 is fitted into 3200 x 1000.
    if (p.width > max_canvas_width || p.height > max_canvas_height)
        fitInside(p.width, p.height, std::min(p.width, max_canvas_width), std::min(p.height, max_canvas_height),
                  c.pictureWidth, c.pictureHeight);
    // At least three strips across: the first is plain dots, and each later one is made
    // from the two before it.
    const int widest = c.pictureWidth / 3 / 8 * 8;
    const std::string size = std::to_string(c.pictureWidth) + " x " + std::to_string(c.pictureHeight) + " pixels";
    if (widest < 8)
        return "the picture is " + size + ": a stereogram needs at least 24 pixels across (three strips of 8); " +
               "give --size to make it larger";
    if (strip > widest)
        return "the picture is " + size + ": --strip " + std::to_string(strip) + " needs at least " + std::to_string(3 * strip) +
               " pixels across (three strips); give --strip " + std::to_string(widest) + " or less, or --size";
    // The default is at least 16, but a picture 40 pixels across has room only for strips of 8,
    // hence the cap at widest.
    c.stripWidth = strip ? strip : std::min(defaultStrip(c.pictureWidth), widest);
    // Rounds up to whole strips: 500 pixels with strips of 48 become 528, and outputWidth keeps
    // the 500 that belong to the picture.
    c.width = (c.pictureWidth + c.stripWidth - 1) / c.stripWidth * c.stripWidth;
    c.height = c.pictureHeight;
    c.outputWidth = c.pictureWidth;
    if (c.width / c.stripWidth > 40)
        return "the picture is too wide for strip width " + std::to_string(c.stripWidth) + ": at most 40 strips (" +
               std::to_string(40 * c.stripWidth) + " pixels); use a wider --strip or --size";
    out = c;
    return "";
}

std::optional<Picture> placedOnCanvas(const Picture& p, const Canvas& c) {
    const bool sameSize = c.pictureWidth == p.width && c.pictureHeight == p.height;
    // None tells the caller to go on with its own picture, which saves a copy.
    if (sameSize && c.width == p.width && c.height == p.height) return std::nullopt;
    std::optional<Picture> scaled;
    if (!sameSize) scaled = scaledPicture(p, c.pictureWidth, c.pictureHeight);
    const Picture& fitted = scaled ? *scaled : p;
    if (c.width == fitted.width && c.height == fitted.height) return fitted;
    // Copying the whole picture carries over its kind and other properties; only the size and the
    // samples are replaced below.
    Picture out = fitted;
    out.width = c.width;
    out.height = c.height;
    const std::size_t ch = static_cast<std::size_t>(fitted.channels());
    const std::size_t rowSamples = static_cast<std::size_t>(fitted.width) * ch;
    // One body serves 8-bit and 16-bit samples. Offsets are counted in samples, so the pixel
    // position is multiplied by the channel count.
    auto place = [&](auto* to, const auto* from) {
        std::fill_n(to, out.sampleCount(), 0);
        for (int y = 0; y < fitted.height; ++y)
            std::copy_n(from + static_cast<std::size_t>(y) * rowSamples, rowSamples,
                        to + (static_cast<std::size_t>(y + c.pictureY) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(c.pictureX)) * ch);
    };
    if (fitted.samples.wide()) place(out.samples.makeWords(out.sampleCount()), fitted.samples.words());
    else place(out.samples.makeBytes(out.sampleCount()), fitted.samples.bytes());
    return out;
}
