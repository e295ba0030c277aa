// What tessarix makes of a depth map: the depth read back from the dots and from the
// reveal view, and what each option changes.
#include <zlib.h>

#include <ostream>

#include "engine/depth_reading.h"
#include "tests/cli/cli_fixture.h"

namespace {

// Rectangles at four heights on the background; with --depth 5 grey g stands for level
// round(g * 4 / 255).
constexpr int step_greys[5] = {0, 64, 128, 191, 255};
int stepLevel(int x, int y, int w, int h) {
    if (y < h / 8 || y >= h - h / 8) return 0;
    const int band = (x - w / 5) * 4 / (w * 3 / 5);  // four bands across the middle
    if (x < w / 5 || band > 3) return 0;
    return 1 + band;
}
std::string stepMap(int w, int h) { return pgm(w, h, [&](int x, int y) { return step_greys[stepLevel(x, y, w, h)]; }); }

struct RevealCase {
    int width, height;
    std::vector<std::string> options;
    int strip, quantumShift;  // as the options give them (--quantum 2 is a shift of 1)
    const char* name;
};

void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.name; }

class Reveal : public Cli, public ::testing::WithParamInterface<RevealCase> {};

// The reveal view gives back each level's grey everywhere but near the edges of an
// area, where a run of dots mixes two levels; and the dots themselves repeat at the
// distance of the map's level (the longer one for crossed eyes).
TEST_P(Reveal, RecoversTheLevelsOfTheDepthMap) {
    const RevealCase& c = GetParam();
    dir.write("map.pgm", stepMap(c.width, c.height));
    std::vector<std::string> args = {"map.pgm", "-o", "out.png", "--reveal", "depth.png", "--depth", "5", "--seed", "7"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramRun run = tessarix(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::optional<PngImage> depth = read_png(file("depth.png"));
    const std::optional<PngImage> out = read_png(file("out.png"));
    ASSERT_TRUE(depth && out);
    ASSERT_EQ(depth->width, c.width);
    ASSERT_EQ(out->width, c.width);
    ASSERT_EQ(out->height, c.height);
    const bool crossed = std::find(c.options.begin(), c.options.end(), "--cross-eyed") != c.options.end();
    const std::vector<uint8_t> dots = colourNumbers(*out);
    int considered = 0, revealedRight = 0, dotsRight = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = c.strip + 8; x + 8 < c.width; ++x) {
            const int level = stepLevel(x, y, c.width, c.height);
            if (stepLevel(x - 8, y, c.width, c.height) != level || stepLevel(x + 8, y, c.width, c.height) != level) continue;
            ++considered;
            revealedRight += (depth->at(x, y) & 0xFF) == static_cast<uint32_t>(step_greys[level]);
            const int found = readLevel(&dots[static_cast<std::size_t>(y * c.width)], c.width, x, c.strip, c.quantumShift, -8, 8);
            dotsRight += found == (crossed ? -level : level);
        }
    EXPECT_GT(considered, c.width * c.height / 3);
    EXPECT_GT(revealedRight, considered * 97 / 100);
    EXPECT_GT(dotsRight, considered * 97 / 100);
}

INSTANTIATE_TEST_SUITE_P(Cli, Reveal,
                         ::testing::Values(RevealCase{640, 480, {}, 64, 0, "Screen640x480"},
                                           RevealCase{640, 350, {"--strip", "80", "--quantum", "2"}, 80, 1, "Quantum2"},
                                           RevealCase{640, 480, {"--cross-eyed", "--strip", "40"}, 40, 0, "CrossEyed"},
                                           RevealCase{500, 300, {"--strip", "48"}, 48, 0, "OffTheScreen"}),
                         [](const ::testing::TestParamInfo<RevealCase>& i) { return std::string(i.param.name); });

// The seed decides the dots; --invert is the map's negative.
TEST_F(Cli, SeedAndInvert) {
    dir.write("map.pgm", stepMap(640, 480));
    dir.write("negative.pgm", pgm(640, 480, [](int x, int y) { return 255 - step_greys[stepLevel(x, y, 640, 480)]; }));
    for (const char* seed : {"1", "2"}) {
        ASSERT_EQ(tessarix({"map.pgm", "-o", std::string("a") + seed + ".png", "--seed", seed}).exit_code, 0);
        ASSERT_EQ(tessarix({"map.pgm", "-o", std::string("b") + seed + ".png", "--seed", seed}).exit_code, 0);
    }
    EXPECT_EQ(dir.read("a1.png"), dir.read("b1.png"));
    EXPECT_NE(dir.read("a1.png"), dir.read("a2.png"));
    ASSERT_EQ(tessarix({"negative.pgm", "-o", "inverted.png", "--invert", "--seed", "1"}).exit_code, 0);
    EXPECT_EQ(dir.read("inverted.png"), dir.read("a1.png"));
}

// --depth caps the levels; asked for more than the strip allows, white is the highest
// level the strip allows, (S >> q) - 2, whose dots repeat every 2 pixels.
TEST_F(Cli, DepthCapsTheLevels) {
    dir.write("map.pgm", pgm(640, 480, [](int x, int) { return x >= 200 && x < 500 ? 255 : 0; }));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "capped.png", "--seed", "3", "--depth", "3"}).exit_code, 0);
    ASSERT_EQ(tessarix({"map.pgm", "-o", "full.png", "--seed", "3", "--depth", "255"}).exit_code, 0);
    const std::optional<PngImage> capped = read_png(file("capped.png")), full = read_png(file("full.png"));
    ASSERT_TRUE(capped && full);
    const std::vector<uint8_t> dots = colourNumbers(*capped);
    int levelTwo = 0, period2 = 0, period3 = 0;
    for (int y = 0; y < 480; ++y) {
        levelTwo += readLevel(&dots[static_cast<std::size_t>(y * 640)], 640, 320, 64, 0, -8, 8) == 2;
        for (int x = 300; x < 400; ++x) {
            period2 += full->at(x, y) == full->at(x - 2, y);
            period3 += full->at(x, y) == full->at(x - 3, y);
        }
    }
    EXPECT_GT(levelTwo, 470);
    EXPECT_GT(period2, 480 * 100 * 95 / 100);
    EXPECT_LT(period3, 480 * 100 / 4);
}

// A flat map repeats exactly every strip width, at every width the option allows.
TEST_F(Cli, StripIsTheRepeatWidth) {
    dir.write("flat.pgm", pgm(640, 480, [](int, int) { return 0; }));
    dir.write("odd.pgm", pgm(500, 300, [](int, int) { return 0; }));
    for (const auto& [map, strip] : std::vector<std::pair<std::string, int>>{{"flat.pgm", 16}, {"flat.pgm", 40}, {"flat.pgm", 80}, {"odd.pgm", 48}}) {
        ASSERT_EQ(tessarix({map, "-o", "out.png", "--strip", std::to_string(strip), "--guides", "none"}).exit_code, 0);
        const std::optional<PngImage> out = read_png(file("out.png"));
        ASSERT_TRUE(out);
        int differ = 0, sameOneStripShorter = 0;
        for (int y = 0; y < out->height; ++y)
            for (int x = strip; x < out->width; ++x) {
                differ += out->at(x, y) != out->at(x - strip, y);
                sameOneStripShorter += x >= strip + 8 && out->at(x, y) == out->at(x - strip + 8, y);
            }
        EXPECT_EQ(differ, 0) << strip;
        EXPECT_LT(sameOneStripShorter, out->width * out->height / 8) << strip;  // it is not any shorter
    }
    // Without --strip a tenth of the width, at most 80: 80 for a map of 40 strips of 80.
    dir.write("wide.pgm", pgm(3200, 40, [](int, int) { return 0; }));
    ASSERT_EQ(tessarix({"wide.pgm", "-o", "wide.png", "--guides", "none"}).exit_code, 0);
    const std::optional<PngImage> wide = read_png(file("wide.png"));
    ASSERT_TRUE(wide);
    int differ = 0;
    for (int y = 0; y < wide->height; ++y)
        for (int x = 80; x < wide->width; ++x) differ += wide->at(x, y) != wide->at(x - 80, y);
    EXPECT_EQ(differ, 0);
}

// The fusion dots: black discs with a white rim, a strip width apart above the middle;
// on the screen where the workshop draws them, off it at the same places of the picture.
TEST_F(Cli, FusionDots) {
    struct Case {
        int w, h, strip;
        int leftX, rightX, y, ry;
    };
    // (W - S) / 2 and (W + S) / 2 of the canvas (a whole number of strips), y = 2 ry with
    // ry = (H * 14 + 480) div 960.
    for (const Case& c : {Case{640, 480, 64, 288, 352, 14, 7}, Case{1000, 600, 80, 480, 560, 18, 9}}) {
        dir.write("flat.pgm", pgm(c.w, c.h, [](int, int) { return 0; }));
        ASSERT_EQ(tessarix({"flat.pgm", "-o", "dots.png", "--fusion-dots", "--strip", std::to_string(c.strip)}).exit_code, 0);
        const std::optional<PngImage> out = read_png(file("dots.png"));
        ASSERT_TRUE(out);
        for (int cx : {c.leftX, c.rightX}) {
            EXPECT_EQ(out->at(cx, c.y), 0x000000u) << cx;
            EXPECT_EQ(out->at(cx, c.y - c.ry), 0xFFFFFFu) << cx;
            EXPECT_EQ(out->at(cx, c.y + c.ry), 0xFFFFFFu) << cx;
        }
    }
}

// A pattern replaces the random dots: a flat map shows it side by side, strip after strip.
TEST_F(Cli, PatternIsRepeated) {
    // 64 x 32 in four of the screen's colours: black, white, light red, light green.
    const uint32_t colours[4] = {0x000000, 0xFFFFFF, 0xFF5555, 0x55FF55};
    std::string ppm = "P6\n64 32\n255\n";
    auto colourAt = [&](int x, int y) { return colours[(x / 8 + y / 4) % 4]; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            for (int shift : {16, 8, 0}) ppm += static_cast<char>(colourAt(x, y) >> shift & 0xFF);
    dir.write("pattern.ppm", ppm);
    dir.write("flat.pgm", pgm(640, 480, [](int, int) { return 0; }));
    ASSERT_EQ(tessarix({"flat.pgm", "-o", "out.png", "--pattern", "pattern.ppm"}).exit_code, 0);
    const std::optional<PngImage> out = read_png(file("out.png"));
    ASSERT_TRUE(out);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) wrong += out->at(x, y) != colourAt(x % 64, y % 32);
    EXPECT_EQ(wrong, 0);
}

// --size scales the map first; a picture of no screen size keeps its own for PNG, however
// large.
TEST_F(Cli, SizeOfTheOutput) {
    dir.write("small.pgm", pgm(160, 120, [](int x, int) { return x; }));
    dir.write("large.pgm", pgm(4000, 3000, [](int x, int) { return x % 256; }));
    struct Case {
        std::vector<std::string> args;
        int w, h;
    };
    dir.write("long.pgm", pgm(4000, 100, [](int x, int) { return x % 256; }));
    for (const Case& c : {Case{{"small.pgm", "--size", "640x480"}, 640, 480}, Case{{"small.pgm"}, 160, 120},
                          Case{{"small.pgm", "--size", "333x77"}, 333, 77}, Case{{"large.pgm"}, 4000, 3000},
                          Case{{"long.pgm"}, 4000, 100}}) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out.png"});
        const ProgramRun run = tessarix(args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const std::optional<PngImage> out = read_png(file("out.png"));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->width, c.w);
        EXPECT_EQ(out->height, c.h);
    }
}

// The three PNG kinds: the screen's colours, its greys, and one bit.
TEST_F(Cli, PngKinds) {
    dir.write("map.pgm", stepMap(640, 480));
    struct Case {
        const char* format;
        int bitDepth, colourType, distinct;  // IHDR fields; colours seen at most
    };
    for (const Case& c : {Case{"png", 4, 3, 16}, Case{"png-grey", 8, 0, 16}, Case{"png-mono", 1, 0, 2}}) {
        ASSERT_EQ(tessarix({"map.pgm", "-o", "out.png", "--format", c.format, "--seed", "4"}).exit_code, 0);
        const std::string bytes = dir.read("out.png");
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[24], c.bitDepth) << c.format;
        EXPECT_EQ(bytes[25], c.colourType) << c.format;
        const std::optional<PngImage> out = read_png(file("out.png"));
        ASSERT_TRUE(out);
        std::map<uint32_t, int> seen;
        for (uint32_t v : out->rgb) ++seen[v];
        EXPECT_LE(static_cast<int>(seen.size()), c.distinct) << c.format;
        EXPECT_GE(static_cast<int>(seen.size()), 2) << c.format;
    }
}

// In a pipe: standard input to standard output gives what files give.
TEST_F(Cli, Pipes) {
    const std::string map = stepMap(640, 480);
    dir.write("map.pgm", map);
    for (const char* format : {"png", "tif"}) {
        ASSERT_EQ(tessarix({"map.pgm", "-o", std::string("file.") + format, "--seed", "9"}).exit_code, 0);
        const ProgramRun piped = tessarix({"-", "-o", "-", "--format", format, "--seed", "9"}, map);
        ASSERT_EQ(piped.exit_code, 0) << piped.err;
        EXPECT_EQ(piped.out, dir.read(std::string("file.") + format)) << format;
        EXPECT_EQ(piped.err, "");
    }
}

}  // namespace

namespace {

// A PCX picture is read as the workshop's import reads it: the workshop's own PCX file
// of a stereogram, read back, is a level picture on the same screen; a picture the
// import refuses is refused with the import's reason.
TEST_F(Cli, PcxPicturesAsTheImportReadsThem) {
    dir.write("map.pgm", stepMap(640, 480));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "stereo.pcx", "--seed", "2"}).exit_code, 0);
    ASSERT_EQ(tessarix({"stereo.pcx", "-o", "shown.png", "--map", "absolute", "--format", "png"}).exit_code, 0);
    ASSERT_EQ(tessarix({"map.pgm", "-o", "stereo.png", "--seed", "2"}).exit_code, 0);
    const std::optional<PngImage> shown = read_png(file("shown.png")), direct = read_png(file("stereo.png"));
    ASSERT_TRUE(shown && direct);
    EXPECT_EQ(shown->width, 640);
    EXPECT_EQ(shown->height, 480);
    std::string header = dir.read("stereo.pcx").substr(0, 128);
    header[9] = static_cast<char>(0x01);  // Xmax 639 -> 383: no layout of the import
    dir.write("odd.pcx", header + dir.read("stereo.pcx").substr(128));
    const ProgramRun refused = tessarix({"odd.pcx", "-o", "odd.png"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("tessarix: odd.pcx: this PCX file has a resolution of 384x480"), std::string::npos) << refused.err;
    EXPECT_FALSE(exists("odd.png"));
}

}  // namespace

namespace {

// The workshop's formats need a whole screen: a map of another size is fitted into the
// 640 x 480 one, in the middle, with background above and below (here 200 x 100, which
// becomes 640 x 320 from row 80 on).
TEST_F(Cli, OtherSizesAreFittedIntoTheScreenForTheWorkshopsFormats) {
    dir.write("wide.pgm", pgm(200, 100, [](int, int) { return 255; }));
    const ProgramRun run = tessarix({"wide.pgm", "-o", "wide.tif", "--reveal", "wide-depth.png", "--depth", "5"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const ProgramRun size = run_program({imagemagick(), file("wide.tif"), "-format", "%w %h", "info:"}, {}, dir.path());
    EXPECT_EQ(size.out, "640 480");
    const std::optional<PngImage> depth = read_png(file("wide-depth.png"));
    ASSERT_TRUE(depth);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 80; x < 630; x += 10) wrong += (depth->at(x, y) & 0xFF) != (y >= 80 && y < 400 ? 255u : 0u);
    EXPECT_LT(wrong, 480 * 55 / 100);
}

}  // namespace

namespace {

// The number of palette entries of a PNG file (its PLTE chunk), or -1.
int paletteEntries(const std::string& png) {
    const std::size_t at = png.find("PLTE");
    if (at == std::string::npos || at < 4) return -1;
    uint32_t length = 0;
    for (std::size_t i = at - 4; i < at; ++i) length = length << 8 | static_cast<uint8_t>(png[i]);
    return static_cast<int>(length / 3);
}

// A picture of colour numbers at a screen's size goes onto that screen only when its
// colours fit the screen's mode: CGA's 320 x 200 shows 4, its 640 x 200 and the
// Hercules card 2 and the dithered third. One colour more and a PNG is made off the
// screen in 16 colours, and the workshop's formats fit the picture into 640 x 480.
TEST_F(Cli, APalettePictureGoesOnItsScreenOnlyWhenItsColoursFit) {
    struct Case {
        int w, h, highest;
        int entries;            // of the PNG's palette
        int formatW, formatH;   // of the TIFF file
    };
    const Case cases[] = {
        {320, 200, 3, 4, 320, 200},  {320, 200, 4, 16, 640, 480},  {640, 200, 2, 2, 640, 200},
        {640, 200, 3, 16, 640, 480}, {720, 348, 2, 2, 720, 348},   {720, 348, 3, 16, 640, 480},
        {640, 350, 15, 16, 640, 350},
    };
    // One colour too many at the very first pixel is enough.
    dir.write("first.png", palettePng(640, 200, 16, [](int x, int y) { return x == 0 && y == 0 ? 3 : x % 3; }));
    ASSERT_EQ(tessarix({"first.png", "-o", "first.png.png", "--format", "png", "--seed", "1"}).exit_code, 0);
    EXPECT_EQ(paletteEntries(dir.read("first.png.png")), 16);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " up to colour " + std::to_string(c.highest);
        // Bands of every colour up to the highest: each at least once.
        dir.write("levels.png", palettePng(c.w, c.h, 16, [&](int x, int) { return x * (c.highest + 1) / c.w; }));
        const ProgramRun png = tessarix({"levels.png", "-o", "out.png", "--seed", "1", "--map", "absolute"});
        ASSERT_EQ(png.exit_code, 0) << what << ": " << png.err;
        const std::optional<PngImage> out = read_png(file("out.png"));
        ASSERT_TRUE(out) << what;
        EXPECT_EQ(out->width, c.w) << what;
        EXPECT_EQ(out->height, c.h) << what;
        EXPECT_EQ(paletteEntries(dir.read("out.png")), c.entries) << what;
        const ProgramRun tif = tessarix({"levels.png", "-o", "out.tif", "--seed", "1", "--map", "absolute"});
        ASSERT_EQ(tif.exit_code, 0) << what << ": " << tif.err;
        const ProgramRun size = run_program({imagemagick(), file("out.tif"), "-format", "%w %h", "info:"}, {}, dir.path());
        EXPECT_EQ(size.out, std::to_string(c.formatW) + " " + std::to_string(c.formatH)) << what;
    }
}

}  // namespace

namespace {

// A picture of colour numbers of no screen's size is converted off the screen at its own
// size (a whole number of strips, the rest background): its levels read back from the
// dots are those of its colours, to its first row and beside the padding on the right.
TEST_F(Cli, APalettePictureOfAnotherSizeKeepsItsLevels) {
    // 500 x 300: colour 3 (level 3) in a band from top to bottom, colour 1 in a block.
    auto colour = [](int x, int y) { return x >= 200 && x < 300 ? 3 : x >= 380 && y >= 100 && y < 200 ? 1 : 0; };
    dir.write("levels.png", palettePng(500, 300, 16, colour));
    const ProgramRun run = tessarix({"levels.png", "-o", "out.png", "--reveal", "depth.png", "--map", "absolute",
                                     "--strip", "48", "--seed", "6"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::optional<PngImage> out = read_png(file("out.png"));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width, 500);
    ASSERT_EQ(out->height, 300);
    const std::vector<uint8_t> dots = colourNumbers(*out);
    int considered = 0, right = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 56; x < 492; ++x) {
            const int level = colour(x, y);
            if (colour(x - 8, y) != level || colour(x + 8, y) != level) continue;
            ++considered;
            right += readLevel(&dots[static_cast<std::size_t>(y * 500)], 500, x, 48, 0, -8, 8) == level;
        }
    EXPECT_GT(considered, 500 * 300 * 3 / 4);
    EXPECT_GT(right, considered * 97 / 100);
    // The first row too.
    int firstRow = 0;
    for (int x = 210; x < 290; ++x) firstRow += readLevel(&dots[0], 500, x, 48, 0, -8, 8) == 3;
    EXPECT_GT(firstRow, 70);
}

}  // namespace

namespace {

// The colours of a file as ImageMagick reads them, as small numbers (equal colour, equal
// number), row after row.
std::vector<uint8_t> numbersByImageMagick(const std::string& path, int width, int height) {
    FILE* pipe = popen((imagemagick() + " '" + path + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    const std::size_t n = std::fread(rgb.data(), 1, rgb.size(), pipe);
    if (pclose(pipe) != 0 || n != rgb.size()) return {};
    std::map<uint32_t, uint8_t> seen;
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        const uint32_t c = static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        out.push_back(seen.emplace(c, static_cast<uint8_t>(seen.size())).first->second);
    }
    return out;
}

// A picture of colour numbers fitted into the 640 x 480 screen for a workshop's format
// has colour 0 (level 0) around it: 200 x 100 of colour 3 becomes 640 x 320 from row 80.
TEST_F(Cli, APalettePictureFittedIntoTheScreenHasBackgroundAroundIt) {
    dir.write("band.png", palettePng(200, 100, 16, [](int, int) { return 3; }));
    const ProgramRun run = tessarix({"band.png", "-o", "band.tif", "--map", "absolute", "--seed", "2"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<uint8_t> dots = numbersByImageMagick(file("band.tif"), 640, 480);
    ASSERT_EQ(dots.size(), 640u * 480u);
    int wrong = 0;
    for (int y = 0; y < 480; y += 4) {
        if (y >= 72 && y < 88) continue;
        if (y >= 392 && y < 408) continue;
        const int level = y >= 80 && y < 400 ? 3 : 0;
        for (int x = 100; x < 620; x += 20)
            wrong += readLevel(&dots[static_cast<std::size_t>(y) * 640], 640, x, 64, 0, -8, 8) != level;
    }
    EXPECT_LT(wrong, 10);
}

}  // namespace

namespace {

// A 16-bit grey map (P5, maximum 65535) of the given 8-bit greys times 257.
std::string pgm16(int w, int h, const std::function<int(int, int)>& grey) {
    std::string s = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n65535\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = grey(x, y) * 257;
            s += static_cast<char>(v >> 8);
            s += static_cast<char>(v & 0xFF);
        }
    return s;
}

// The same depths however they are stored give the same stereogram: 8 or 16 bits, a
// maximum of 15, grey or colour (whose lightness is the grey); with every option that
// changes how a value becomes a level.
TEST_F(Cli, TheSameDepthsInAnyStorageGiveTheSameBytes) {
    auto grey = [](int x, int y) { return step_greys[stepLevel(x, y, 640, 480)]; };
    dir.write("map.pgm", stepMap(640, 480));
    dir.write("map16.pgm", pgm16(640, 480, grey));
    std::string ppm = "P6\n640 480\n255\n";
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ppm += std::string(3, static_cast<char>(grey(x, y)));
    dir.write("map.ppm", ppm);
    // Greys 0, 68, 136, 187 and 255 are 0, 4, 8, 11 and 15 of 15: with five levels both
    // make levels 0 to 4.
    static constexpr int of255[5] = {0, 68, 136, 187, 255}, of15[5] = {0, 4, 8, 11, 15};
    dir.write("fine.pgm", pgm(640, 480, [](int x, int y) { return of255[stepLevel(x, y, 640, 480)]; }));
    std::string coarse = "P5\n640 480\n15\n";
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) coarse += static_cast<char>(of15[stepLevel(x, y, 640, 480)]);
    dir.write("coarse.pgm", coarse);
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"--invert"}, {"--cross-eyed"}, {"--invert", "--cross-eyed"}, {"--depth", "1"}, {"--depth", "5", "--invert"}};
    for (const std::vector<std::string>& options : optionSets) {
        std::string what;
        for (const std::string& o : options) what += o + " ";
        auto made = [&](const std::string& map) {
            std::vector<std::string> args = {map, "-o", "out.png", "--seed", "12"};
            args.insert(args.end(), options.begin(), options.end());
            EXPECT_EQ(tessarix(args).exit_code, 0) << map << " " << what;
            return dir.read("out.png");
        };
        const std::string eight = made("map.pgm");
        EXPECT_EQ(made("map16.pgm"), eight) << what;
        EXPECT_EQ(made("map.ppm"), eight) << what;
        if (options.size() < 2 || options[0] != "--depth") continue;
        EXPECT_EQ(made("coarse.pgm"), made("fine.pgm")) << what;
    }
}

// --invert with --cross-eyed: the negative map, inverted, seen with crossed eyes, is the
// map seen with crossed eyes.
TEST_F(Cli, InvertedAndCrossEyed) {
    dir.write("map.pgm", stepMap(640, 480));
    dir.write("negative.pgm", pgm(640, 480, [](int x, int y) { return 255 - step_greys[stepLevel(x, y, 640, 480)]; }));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "a.png", "--cross-eyed", "--seed", "4"}).exit_code, 0);
    ASSERT_EQ(tessarix({"negative.pgm", "-o", "b.png", "--cross-eyed", "--invert", "--seed", "4"}).exit_code, 0);
    EXPECT_EQ(dir.read("a.png"), dir.read("b.png"));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "c.png", "--seed", "4"}).exit_code, 0);
    EXPECT_NE(dir.read("a.png"), dir.read("c.png"));
}

// A tall map fitted into the 640 x 480 screen for a workshop's format has background
// (level 0) left and right of it: 100 x 200 becomes 240 x 480 from column 200. It is the
// second file of its worker, whose strip buffers held the first one's levels.
TEST_F(Cli, ATallMapFittedIntoTheScreenHasBackgroundBesideIt) {
    dir.write("a.pgm", pgm(640, 480, [](int, int) { return 255; }));
    dir.write("tall.pgm", pgm(100, 200, [](int, int) { return 255; }));
    const ProgramRun run = tessarix({"a.pgm", "tall.pgm", "-o", "out/", "--format", "tif", "--reveal", "depth/", "--depth", "5", "-j", "1"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::optional<PngImage> depth = read_png(file("depth/tall-depth.png"));
    ASSERT_TRUE(depth);
    int wrong = 0, considered = 0;
    for (int y = 0; y < 480; y += 4)
        for (int x = 72; x < 640; x += 8) {
            if (std::abs(x - 200) < 16 || std::abs(x - 440) < 16) continue;
            ++considered;
            wrong += (depth->at(x, y) & 0xFF) != (x >= 200 && x < 440 ? 255u : 0u);
        }
    EXPECT_LT(wrong, considered / 50);
}

// The first and the last row of a map keep their depth, on a canvas of their own size and
// fitted into the screen (200 x 100 becomes rows 80 to 399).
TEST_F(Cli, TheFirstAndLastRowsKeepTheirDepth) {
    dir.write("near.pgm", pgm(500, 300, [](int, int) { return 255; }));
    dir.write("wide.pgm", pgm(200, 100, [](int, int) { return 255; }));
    struct Case {
        const char* map;
        const char* format;
        int first, last, from;  // rows, and the first column that can tell
    };
    for (const Case& c : {Case{"near.pgm", "png", 0, 299, 56}, Case{"wide.pgm", "tif", 80, 399, 72}}) {
        const ProgramRun run = tessarix({c.map, "-o", "out", "--format", c.format, "--reveal", "depth.png", "--depth", "5"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const std::optional<PngImage> depth = read_png(file("depth.png"));
        ASSERT_TRUE(depth);
        for (int y : {c.first, c.last}) {
            int near = 0, considered = 0;
            for (int x = c.from; x < depth->width - 8; ++x, ++considered) near += (depth->at(x, y) & 0xFF) == 255u;
            EXPECT_GT(near, considered * 97 / 100) << c.map << " row " << y;
        }
    }
}

// Colour 2 on a two-colour screen is drawn as the workshop draws it, a checkerboard of
// the other two, which the pass recognises as colour 2 again: its level is the one
// --levels gives it.
TEST_F(Cli, ColourTwoOnATwoColourScreen) {
    auto colour = [](int x, int y) { return x >= 200 && x < 440 && y >= 50 && y < 150 ? 2 : 0; };
    dir.write("two.png", palettePng(640, 200, 16, colour));
    ASSERT_EQ(tessarix({"two.png", "-o", "two-out.png", "--map", "absolute", "--levels", "0,0,1", "--seed", "3"}).exit_code, 0);
    const std::optional<PngImage> out = read_png(file("two-out.png"));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width, 640);
    const std::vector<uint8_t> dots = colourNumbers(*out);
    int considered = 0, right = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 72; x < 632; ++x) {
            const int level = colour(x, y) == 2 ? 1 : 0;
            if ((colour(x - 8, y) == 2) != (level == 1) || (colour(x + 8, y) == 2) != (level == 1)) continue;
            ++considered;
            // Two colours a quantum of two pixels: level 1 repeats 2 pixels sooner.
            right += readLevel(&dots[static_cast<std::size_t>(y * 640)], 640, x, 64, 1, -3, 3) == level;
        }
    EXPECT_GT(considered, 640 * 200 / 2);
    EXPECT_GT(right, considered * 95 / 100);
}

// --quantum sets the pixels of shift for one level also where the screen's own map has
// another (two on the four-colour screen): with 1, colour 1 at level 2 repeats 2 pixels
// sooner.
TEST_F(Cli, QuantumOnTheFourColourScreen) {
    auto colour = [](int x, int y) { return x >= 100 && x < 220 && y >= 50 && y < 150 ? 1 : 0; };
    dir.write("four.png", palettePng(320, 200, 16, colour));
    ASSERT_EQ(tessarix({"four.png", "-o", "four-out.png", "--map", "absolute", "--levels", "0,2", "--quantum", "1", "--seed", "3"}).exit_code, 0);
    const std::optional<PngImage> out = read_png(file("four-out.png"));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width, 320);
    const std::vector<uint8_t> dots = colourNumbers(*out);
    const int strip = 32;  // the default for 320 pixels
    int considered = 0, right = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = strip + 8; x < 312; ++x) {
            const int level = colour(x, y) ? 2 : 0;
            if ((colour(x - 8, y) != 0) != (level != 0) || (colour(x + 8, y) != 0) != (level != 0)) continue;
            ++considered;
            right += readLevel(&dots[static_cast<std::size_t>(y * 320)], 320, x, strip, 0, -6, 6) == level;
        }
    EXPECT_GT(considered, 320 * 200 / 2);
    EXPECT_GT(right, considered * 95 / 100);
}

// PostScript records the file's name as the workshop records a name typed into its file
// selector: on drive C:, in the case typed, the format's extension added when none is
// given, cut to 8.3.
TEST_F(Cli, PostScriptRecordsTheNameAsTyped) {
    dir.write("map.pgm", pgm(640, 350, [](int x, int) { return x % 256; }));
    struct Case {
        const char* output;
        const char* written;  // the host file
        const char* title;
    };
    for (const Case& c : {Case{"out.ps", "out.ps", "C:\\out.ps"}, Case{"Stereo", "Stereo", "C:\\Stereo.ps"},
                          Case{"sub/My-Pic.EPS", "sub/My-Pic.EPS", "C:\\My-Pic.EPS"},
                          Case{"a_very_long_name.postscript", "a_very_long_name.postscript", "C:\\a_very_l.pos"}}) {
        if (std::string(c.output).rfind("sub/", 0) == 0) dir.write("sub/.keep", "");
        const ProgramRun run = tessarix({"map.pgm", "-o", c.output, "--format", "ps", "--seed", "1"});
        ASSERT_EQ(run.exit_code, 0) << c.output << ": " << run.err;
        const std::string ps = dir.read(c.written);
        const std::size_t at = ps.find("%%Title: ");
        ASSERT_NE(at, std::string::npos) << c.output;
        EXPECT_EQ(ps.substr(at + 9, ps.find_first_of("\r\n", at) - at - 9), c.title) << c.output;
    }
}

}  // namespace

namespace {

// --levels gives colours their levels as the Color Map Options would: colour 0 too, and
// a negative level counted from the top, as the screen's colours count (-1 is 3 of 4).
// A level picture with given levels makes the same bytes as the picture whose colours
// carry those levels by default.
TEST_F(Cli, LevelsForEveryColourInTheScreensRange) {
    // Four bands of colours 0 to 3 with blocks across them, on the 320 x 200 screen.
    auto colour = [](int x, int y) { return (x / 80 + (y >= 60 && y < 140 ? 1 : 0)) % 4; };
    dir.write("bands.png", palettePng(320, 200, 16, colour));
    // Colours 0 and 1 swapped in the picture itself.
    dir.write("swapped.png", palettePng(320, 200, 16, [&](int x, int y) { const int c = colour(x, y); return c < 2 ? 1 - c : c; }));
    struct Case {
        const char* picture;
        std::vector<std::string> options;
        const char* same;
        std::vector<std::string> sameOptions;
    };
    const Case cases[] = {
        {"bands.png", {"--levels", "1,0"}, "swapped.png", {}},
        {"bands.png", {"--levels", "0,-1,-2,1"}, "bands.png", {"--levels", "0,3,2,1"}},
        {"bands.png", {"--levels", "-4,-3,-2,-1", "--map", "absolute"}, "bands.png", {"--map", "absolute"}},
    };
    for (const Case& c : cases) {
        auto made = [&](const std::string& picture, const std::vector<std::string>& options) {
            std::vector<std::string> args = {picture, "-o", "out.tif", "--seed", "9"};
            args.insert(args.end(), options.begin(), options.end());
            const ProgramRun run = tessarix(args);
            EXPECT_EQ(run.exit_code, 0) << run.err;
            return dir.read("out.tif");
        };
        const std::string given = made(c.picture, c.options), expected = made(c.same, c.sameOptions);
        EXPECT_GT(given.size(), 8000u);
        EXPECT_TRUE(given == expected) << c.picture << " " << c.options[1];
    }
}

// Colour 2 of a two-colour screen is the workshop's half-tone, the fill pattern AA 55
// AA 55 ...: a pixel is lit where x + y is even. A picture of colour 2 makes the bytes of
// the same checkerboard drawn in colours 0 and 1.
TEST_F(Cli, ColourTwoIsTheWorkshopsHalfTone) {
    auto inside = [](int x, int y) { return x >= 200 && x < 440 && y >= 50 && y < 150; };
    dir.write("two.png", palettePng(640, 200, 16, [&](int x, int y) { return inside(x, y) ? 2 : 0; }));
    dir.write("checked.png", palettePng(640, 200, 16, [&](int x, int y) { return inside(x, y) && (x + y) % 2 == 0 ? 1 : 0; }));
    for (const char* format : {"png", "pcx"}) {
        for (const char* picture : {"two.png", "checked.png"}) {
            const ProgramRun run = tessarix({picture, "-o", std::string(picture) + "." + format, "--format", format, "--map",
                                             "absolute", "--levels", "0,0,1", "--seed", "3"});
            ASSERT_EQ(run.exit_code, 0) << run.err;
        }
        EXPECT_TRUE(dir.read(std::string("two.png.") + format) == dir.read(std::string("checked.png.") + format)) << format;
    }
}

// Off the screen a level picture's colours are the levels of its pixels, column by
// column: the same levels as a depth map of two greys gives with two levels, also where
// they change at every column.
TEST_F(Cli, APalettePictureOffTheScreenKeepsEveryColumn) {
    auto near = [](int x, int y) { return y >= 50 && y < 250 && x >= 100 && x < 400 && (x % 2 == 1 || x % 7 == 0); };
    dir.write("levels.png", palettePng(500, 300, 16, [&](int x, int y) { return near(x, y) ? 1 : 0; }));
    dir.write("map.pgm", pgm(500, 300, [&](int x, int y) { return near(x, y) ? 255 : 0; }));
    ASSERT_EQ(tessarix({"levels.png", "-o", "levels-out.png", "--map", "absolute", "--strip", "48", "--seed", "5"}).exit_code, 0);
    ASSERT_EQ(tessarix({"map.pgm", "-o", "map-out.png", "--depth", "2", "--strip", "48", "--seed", "5"}).exit_code, 0);
    const std::optional<PngImage> levels = read_png(file("levels-out.png")), map = read_png(file("map-out.png"));
    ASSERT_TRUE(levels && map);
    EXPECT_TRUE(colourNumbers(*levels) == colourNumbers(*map));
}

// The last column of a depth map has its depth like any other: a map near only there
// is not the flat map, on a canvas of its own size and on the screen.
TEST_F(Cli, TheLastColumnKeepsItsDepth) {
    for (const auto& [w, h] : {std::pair{500, 300}, std::pair{640, 480}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        dir.write("flat.pgm", pgm(w, h, [](int, int) { return 0; }));
        dir.write("edge.pgm", pgm(w, h, [w = w](int x, int) { return x == w - 1 ? 255 : 0; }));
        for (const char* map : {"flat.pgm", "edge.pgm"})
            ASSERT_EQ(tessarix({map, "-o", std::string(map) + ".png", "--depth", "5", "--seed", "8"}).exit_code, 0) << size;
        EXPECT_TRUE(dir.read("flat.pgm.png") != dir.read("edge.pgm.png")) << size;
    }
}

// Every grey of 0 .. 255 becomes the nearest level, however the map is stored: an 8-bit
// PGM, a PPM and a 16-bit PGM of a gradient make the same bytes, for any number of levels.
TEST_F(Cli, AGradientGivesTheSameLevelsInAnyStorage) {
    auto grey = [](int x, int) { return x * 255 / 639; };
    dir.write("map.pgm", pgm(640, 480, grey));
    dir.write("map16.pgm", pgm16(640, 480, grey));
    std::string ppm = "P6\n640 480\n255\n";
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ppm += std::string(3, static_cast<char>(grey(x, y)));
    dir.write("map.ppm", ppm);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--depth", "4"}, {"--depth", "9"}, {"--depth", "9", "--invert"}, {"--depth", "30", "--strip", "80"}}) {
        std::string what;
        for (const std::string& o : options) what += o + " ";
        auto made = [&](const std::string& map) {
            std::vector<std::string> args = {map, "-o", "out.png", "--seed", "13"};
            args.insert(args.end(), options.begin(), options.end());
            EXPECT_EQ(tessarix(args).exit_code, 0) << map << " " << what;
            return dir.read("out.png");
        };
        const std::string wide = made("map16.pgm");
        EXPECT_TRUE(made("map.pgm") == wide) << what;
        EXPECT_TRUE(made("map.ppm") == wide) << what;
    }
}

}  // namespace
