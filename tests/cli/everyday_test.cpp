// tessarix on the pictures people have: depth maps from image editors, renderers and
// depth tools in their usual formats and sizes, converted with the default depth a
// viewer can fuse.
#include <cmath>
#include <ostream>

#include "engine/depth_reading.h"
#include "tests/cli/cli_fixture.h"

namespace {

// The 8-bit greys of a picture as ImageMagick reads them (Rec. 601 luma), row after row.
std::vector<int> greysByImageMagick(const std::string& path, int width, int height) {
    FILE* pipe = popen((imagemagick() + " '" + path + "' -intensity Rec601Luma -colorspace Gray -depth 8 gray:- 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    std::vector<uint8_t> g(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::size_t n = std::fread(g.data(), 1, g.size(), pipe);
    if (pclose(pipe) != 0 || n != g.size()) return {};
    return {g.begin(), g.end()};
}

// The distance at which the dots of the marked pixels repeat most often: their
// separation, read from the stereogram alone.
int separation(const PngImage& out, const std::function<bool(int, int)>& marked, int from) {
    std::vector<long> same(static_cast<std::size_t>(out.width), 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = from; x < out.width; ++x)
            if (marked(x, y))
                for (int d = 4; d <= from && d <= x; ++d) same[static_cast<std::size_t>(d)] += out.at(x, y) == out.at(x - d, y);
    return static_cast<int>(std::max_element(same.begin(), same.end()) - same.begin());
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

struct DefaultCase {
    const char* name;
    std::vector<std::string> drawing;  // ImageMagick's arguments for the 640 x 480 map
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class DefaultDepth : public Cli, public ::testing::WithParamInterface<DefaultCase> {};

// With no depth option the nearest point keeps about three quarters of the
// background's separation, which eyes can fuse; the reveal view keeps the map's order.
TEST_P(DefaultDepth, NearKeepsMostOfTheFarSeparation) {
    std::vector<std::string> make = {imagemagick()};
    make.insert(make.end(), GetParam().drawing.begin(), GetParam().drawing.end());
    make.insert(make.end(), {"-colorspace", "Gray", "-depth", "8", file("map.pgm")});
    ASSERT_EQ(run_program(make, {}, dir.path()).exit_code, 0);
    const std::vector<int> map = greysByImageMagick(file("map.pgm"), 640, 480);
    ASSERT_EQ(map.size(), 640u * 480u);
    auto grey = [&](int x, int y) { return map[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)]; };
    const ProgramRun run = tessarix({"map.pgm", "-o", "out.png", "--reveal", "depth.png", "--seed", "5"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::optional<PngImage> out = read_png(file("out.png")), depth = read_png(file("depth.png"));
    ASSERT_TRUE(out && depth);
    auto flat = [&](int x, int y, int lo, int hi) {
        for (int dx : {-4, 0, 4})
            if (x + dx < 0 || x + dx >= 640 || grey(x + dx, y) < lo || grey(x + dx, y) > hi) return false;
        return true;
    };
    const int far = separation(*out, [&](int x, int y) { return flat(x, y, 0, 3); }, 80);
    const int near = separation(*out, [&](int x, int y) { return flat(x, y, 250, 255); }, 80);
    ASSERT_GT(far, 0);
    const double ratio = static_cast<double>(near) / far;
    EXPECT_GE(ratio, 0.7) << near << " of " << far;
    EXPECT_LE(ratio, 0.85) << near << " of " << far;
    // Mean reveal grey of the map's dark, middle and light thirds, past the first strip.
    double sum[3] = {}, count[3] = {};
    for (int y = 0; y < 480; ++y)
        for (int x = far + 8; x < 640; ++x) {
            const int third = std::min(grey(x, y) * 3 / 256, 2);
            sum[third] += depth->at(x, y) & 0xFF;
            ++count[third];
        }
    std::vector<double> means;
    for (int t = 0; t < 3; ++t)
        if (count[t] > 2000) means.push_back(sum[t] / count[t]);  // not just the letters' edges
    ASSERT_GE(means.size(), 2u);
    for (std::size_t t = 1; t < means.size(); ++t) EXPECT_GT(means[t], means[t - 1] + 40) << GetParam().name << " third " << t;
}

INSTANTIATE_TEST_SUITE_P(Cli, DefaultDepth,
                         ::testing::Values(DefaultCase{"RadialGradient", {"-size", "640x480", "radial-gradient:white-black"}},
                                           DefaultCase{"WhiteTextOnBlack",
                                                       {"-size", "640x480", "xc:black", "-fill", "white", "-pointsize", "260",
                                                        "-gravity", "center", "-annotate", "+0+0", "TX"}}),
                         [](const ::testing::TestParamInfo<DefaultCase>& i) { return std::string(i.param.name); });

// --depth-fraction F: the nearest point loses F of the separation (rounded to whole
// levels); choices that leave it less than half warn on one line, and still convert.
TEST_F(Cli, DepthFractionSetsTheNearSeparation) {
    dir.write("map.pgm", pgm(640, 480, [](int x, int) { return x >= 200 && x < 500 ? 255 : 0; }));
    struct Case {
        std::vector<std::string> options;
        int near;  // of the 64-pixel strip
        bool warns;
    };
    const Case cases[] = {
        {{"--depth-fraction", "0.1"}, 58, false},  // 6.4 levels: 6
        {{"--depth-fraction", "0.5"}, 32, false},
        {{"--depth-fraction", "0.6"}, 26, true},   // 38.4: 38
        {{"--depth", "33"}, 32, false},
        {{"--depth", "40"}, 25, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"map.pgm", "-o", "out.png", "--seed", "2"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun run = tessarix(args);
        ASSERT_EQ(run.exit_code, 0) << c.options[1] << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.warns ? 1 : 0) << c.options[1] << run.err;
        if (c.warns) {
            EXPECT_NE(run.err.find("tessarix: warning: "), std::string::npos) << run.err;
        }
        const std::optional<PngImage> out = read_png(file("out.png"));
        ASSERT_TRUE(out);
        EXPECT_EQ(separation(*out, [](int x, int) { return x >= 208 && x < 492; }, 80), c.near) << c.options[1];
        EXPECT_EQ(separation(*out, [](int x, int) { return x >= 520; }, 80), 64) << c.options[1];
    }
}

// Pictures as other programs write them, of a map in five flat greys: palette PNG of
// more than 16 colours, JPEG, TIFF (8 and 16 bits, colour, floating point), PCX of one
// plane of 8 bits and of 24 bits. Each converts, and its reveal view gives back the greys
// (within a level's step and JPEG's losses) away from the edges.
struct FormatCase {
    const char* name;
    const char* file;
    std::vector<std::string> options;  // ImageMagick's, before the output file
    const char* prefix = "";           // of the output file, for ImageMagick
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class OtherPrograms : public Cli, public ::testing::WithParamInterface<FormatCase> {};

constexpr int band_greys[5] = {0, 64, 128, 192, 255};
int band(int x, int y) {
    if (y < 40 || y >= 440 || x < 96) return 0;
    return 1 + std::min((x - 96) * 4 / 544, 3);
}

TEST_P(OtherPrograms, ConvertAndTheirRevealFollowsTheGreys) {
    const FormatCase& c = GetParam();
    // Colour noise of a few levels over each band makes the palette one of many colours
    // while its grey stays the band's.
    std::string ppm = "P6\n640 480\n255\n";
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int g = band_greys[band(x, y)];
            const int k = (x * 7 + y * 13) % 5 - 2;  // -2..2
            // Red and blue move against each other at the weights of Rec. 601 luma.
            const int r = std::clamp(g + 6 * k, 0, 255), b = std::clamp(g - 16 * k, 0, 255);
            ppm += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
        }
    dir.write("map.ppm", ppm);
    std::vector<std::string> make = {imagemagick(), file("map.ppm")};
    make.insert(make.end(), c.options.begin(), c.options.end());
    make.push_back(c.prefix + file(c.file));
    ASSERT_EQ(run_program(make, {}, dir.path()).exit_code, 0) << c.name;
    const ProgramRun run = tessarix({c.file, "-o", "out.png", "--reveal", "depth.png", "--seed", "3"});
    ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.err;
    const std::optional<PngImage> depth = read_png(file("depth.png"));
    ASSERT_TRUE(depth);
    ASSERT_EQ(depth->width, 640);
    int considered = 0, right = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 80; x < 632; ++x) {
            const int b = band(x, y);
            if (band(x - 8, y) != b || band(x + 8, y) != b || band(x, y - 2) != b || band(x, y + 2) != b) continue;
            ++considered;
            right += std::abs(static_cast<int>(depth->at(x, y) & 0xFF) - band_greys[b]) <= 20;
        }
    EXPECT_GT(considered, 640 * 480 / 2);
    EXPECT_GT(right, considered * 95 / 100) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OtherPrograms,
    ::testing::Values(FormatCase{"PalettePng", "map.png", {"-colors", "200"}, "PNG8:"},
                      FormatCase{"Jpeg", "map.jpg", {"-quality", "90"}},
                      FormatCase{"GreyJpeg", "grey.jpg", {"-colorspace", "Gray", "-quality", "90"}},
                      FormatCase{"Tiff", "map.tif", {"-compress", "lzw"}},
                      FormatCase{"GreyTiff16", "grey.tif", {"-colorspace", "Gray", "-depth", "16", "-compress", "zip"}},
                      FormatCase{"FloatTiff", "float.tif", {"-colorspace", "Gray", "-define", "quantum:format=floating-point", "-depth", "32",
                                                                 "-compress", "zip", "-define", "tiff:predictor=3"}},
                      FormatCase{"Pcx8", "map8.pcx", {"-colors", "200", "-type", "Palette"}},
                      FormatCase{"Pcx24", "map24.pcx", {"-type", "TrueColor"}}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

// ImageMagick's own pictures (palettes of 256 colours): they convert, and the reveal
// view follows their greys.
TEST_F(Cli, ImageMagickPicturesConvert) {
    for (const char* picture : {"wizard:", "rose:"}) {
        ASSERT_EQ(run_program({imagemagick(), picture, "-colors", "256", "PNG8:" + file("p.png")}, {}, dir.path()).exit_code, 0);
        const ProgramRun size = run_program({imagemagick(), file("p.png"), "-format", "%w %h", "info:"}, {}, dir.path());
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(size.out.c_str(), "%d %d", &w, &h), 2);
        const ProgramRun run = tessarix({"p.png", "-o", "out.png", "--reveal", "depth.png", "--seed", "1"});
        ASSERT_EQ(run.exit_code, 0) << picture << ": " << run.err;
        const std::vector<int> greys = greysByImageMagick(file("p.png"), w, h);
        const std::optional<PngImage> depth = read_png(file("depth.png"));
        ASSERT_TRUE(depth && static_cast<int>(greys.size()) == w * h);
        std::vector<double> a, b;
        const int strip = std::min(w / 3 / 8 * 8, 80);
        for (int y = 0; y < h; ++y)
            for (int x = strip + 8; x < w; ++x) {
                a.push_back(greys[static_cast<std::size_t>(y * w + x)]);
                b.push_back(depth->at(x, y) & 0xFF);
            }
        EXPECT_GT(pearson(a, b), 0.6) << picture;
    }
}

// Every way a PNG can hold the same depths (bit depths 4 to 16, grey, grey and alpha,
// colour, colour and alpha, a packed palette, interlaced) gives the stereogram the same
// depths give as a PGM.
TEST_F(Cli, EveryPngStorageGivesTheSameBytes) {
    // Greys that 4 bits hold exactly: 0, 4, 8, 11 and 15 of 15.
    auto grey = [](int x, int y) {
        static constexpr int greys[5] = {0, 68, 136, 187, 255};
        if (y < 48 || y >= 432 || x < 128) return 0;
        return greys[1 + std::min((x - 128) * 4 / 512, 3)];
    };
    dir.write("map.pgm", pgm(640, 480, grey));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "expected.png", "--seed", "8"}).exit_code, 0);
    struct Case {
        int colourType, bitDepth;
        bool interlaced;
    };
    const Case cases[] = {{0, 4, false}, {0, 8, false}, {0, 16, false}, {4, 8, false}, {4, 16, false}, {2, 8, false},
                          {6, 16, false}, {3, 4, false}, {0, 8, true},   {2, 16, true},  {3, 8, true}};
    for (const Case& c : cases) {
        const std::string what = "colour type " + std::to_string(c.colourType) + ", " + std::to_string(c.bitDepth) + " bits" +
                                 (c.interlaced ? ", interlaced" : "");
        std::vector<std::string> make = {imagemagick(), file("map.pgm")};
        if (c.colourType == 4 || c.colourType == 6) make.insert(make.end(), {"-alpha", "on"});
        if (c.interlaced) make.insert(make.end(), {"-interlace", "PNG"});
        make.insert(make.end(), {"-define", "png:color-type=" + std::to_string(c.colourType), "-define",
                                 "png:bit-depth=" + std::to_string(c.bitDepth), file("map.png")});
        ASSERT_EQ(run_program(make, {}, dir.path()).exit_code, 0) << what;
        const std::string png = dir.read("map.png");
        ASSERT_GT(png.size(), 29u);
        ASSERT_EQ(png[24], c.bitDepth) << what;  // what ImageMagick wrote
        ASSERT_EQ(png[25], c.colourType) << what;
        ASSERT_EQ(png[28], c.interlaced ? 1 : 0) << what;
        // A palette of five colours is a level picture unless told otherwise.
        std::vector<std::string> args = {"map.png", "-o", "out.png", "--seed", "8"};
        if (c.colourType == 3) args.push_back("--depth-map");
        const ProgramRun run = tessarix(args);
        ASSERT_EQ(run.exit_code, 0) << what << ": " << run.err;
        EXPECT_TRUE(dir.read("out.png") == dir.read("expected.png")) << what;
    }
}

// A 16-bit PNG keeps its low bytes: values that only they tell apart (0xA700 and
// 0xA7A7) lie at different levels of the strip's 63, as they do in a 16-bit PGM.
TEST_F(Cli, SixteenBitPngKeepsItsLowBytes) {
    std::string map = "P5\n640 480\n65535\n";
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int v = y < 48 || x < 128 ? 0 : x < 384 ? 0xA700 : 0xA7A7;
            map += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
        }
    dir.write("map16.pgm", map);
    ASSERT_EQ(run_program({imagemagick(), file("map16.pgm"), "-define", "png:color-type=0", "-define", "png:bit-depth=16",
                           file("map16.png")},
                          {}, dir.path())
                  .exit_code,
              0);
    ASSERT_EQ(tessarix({"map16.pgm", "-o", "a.png", "--seed", "2", "--depth", "255"}).exit_code, 0);
    ASSERT_EQ(tessarix({"map16.png", "-o", "b.png", "--seed", "2", "--depth", "255"}).exit_code, 0);
    EXPECT_TRUE(dir.read("a.png") == dir.read("b.png"));
}

// A palette of up to 16 colours is a level picture unless --depth-map says otherwise; a
// grey picture is a depth map unless --level-picture makes its greys colour numbers.
TEST_F(Cli, LevelPictureAndDepthMapCanBeForced) {
    auto colour = [](int x, int y) { return x >= 200 && x < 440 && y >= 100 && y < 380 ? 3 : 0; };
    dir.write("four.png", palettePng(500, 480, 16, colour));  // colour 3 is (48, 207, 21): grey 138
    dir.write("numbers.pgm", pgm(500, 480, colour));
    struct Case {
        const char* file;
        std::vector<std::string> options;
        int level;  // inside the block, read from the dots
    };
    // As a depth map, grey 138 of 255 over 13 levels (a quarter of 48): level 6.
    const Case cases[] = {{"four.png", {"--map", "absolute"}, 3},
                          {"four.png", {"--depth-map"}, 6},
                          {"numbers.pgm", {"--level-picture", "--map", "absolute"}, 3},
                          {"numbers.pgm", {}, 0}};  // grey 3 of 255: the background's level
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.file, "-o", "out.png", "--strip", "48", "--seed", "4"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun run = tessarix(args);
        ASSERT_EQ(run.exit_code, 0) << c.file << run.err;
        const std::optional<PngImage> out = read_png(file("out.png"));
        ASSERT_TRUE(out);
        const std::vector<uint8_t> dots = colourNumbers(*out);
        int right = 0, considered = 0;
        for (int y = 120; y < 360; y += 4)
            for (int x = 220; x < 420; x += 4, ++considered)
                right += readLevel(&dots[static_cast<std::size_t>(y * 500)], 500, x, 48, 0, -16, 16) == c.level;
        EXPECT_GT(right, considered * 95 / 100) << c.file << " " << c.level;
    }
    // A grey above 15 is no colour number.
    dir.write("grey.pgm", pgm(500, 480, [](int x, int) { return x / 2; }));
    const ProgramRun refused = tessarix({"grey.pgm", "-o", "no.png", "--level-picture"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("tessarix: grey.pgm: as a level picture it uses colour number 249"), std::string::npos) << refused.err;
    EXPECT_FALSE(exists("no.png"));
}

// Small and narrow pictures convert with the widest strip that fits three times, or are
// refused with a line that gives their size; never a fault about memory.
TEST_F(Cli, NarrowPictures) {
    struct Case {
        int w, h;
        std::vector<std::string> options;
        int strip;         // the repeat width of the output; 0: refused
        const char* says;  // when refused
    };
    const Case cases[] = {
        {16, 16, {}, 0, "16 x 16 pixels"},
        {3, 3, {}, 0, "3 x 3 pixels"},
        {1, 2400, {}, 0, "1 x 2400 pixels"},
        {160, 100, {"--strip", "80"}, 0, "160 x 100 pixels: --strip 80 needs at least 240"},
        {160, 100, {}, 16, ""},                // a tenth of 160
        {100, 60, {"--strip", "32"}, 32, ""},  // three strips of 32 fit in 100
        {30, 30, {}, 8, ""},                   // the widest that fits three times
    };
    for (const Case& c : cases) {
        dir.write("small.pgm", pgm(c.w, c.h, [](int, int) { return 0; }));
        // No guide marks over the dots: every dot repeats.
        std::vector<std::string> args = {"small.pgm", "-o", "small.png", "--guides", "none"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ::unlink(file("small.png").c_str());
        const ProgramRun run = tessarix(args);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(run.err.find("memory"), std::string::npos) << what << run.err;
        if (c.strip == 0) {
            EXPECT_EQ(run.exit_code, 1) << what;
            EXPECT_NE(run.err.find(std::string("tessarix: small.pgm: the picture is ") + c.says), std::string::npos) << run.err;
            EXPECT_FALSE(exists("small.png"));
            continue;
        }
        ASSERT_EQ(run.exit_code, 0) << what << run.err;
        const std::optional<PngImage> out = read_png(file("small.png"));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->width, c.w);
        int differ = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = c.strip; x < c.w; ++x) differ += out->at(x, y) != out->at(x - c.strip, y);
        EXPECT_EQ(differ, 0) << what;
        EXPECT_EQ(separation(*out, [](int, int) { return true; }, c.w / 3), c.strip) << what;
    }
}

}  // namespace
