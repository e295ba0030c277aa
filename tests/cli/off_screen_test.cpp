// Pictures made off the workshop's screens: physical sizes, guide marks, very large
// maps, colour patterns and textures, tileable pictures and moving stereograms, read
// back by an independent PNG chunk reader, libpng and ImageMagick.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <set>

#include "tests/cli/cli_fixture.h"

extern char** environ;

namespace {

uint32_t be32(const std::string& s, std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3]));
}

// A PNG or animated PNG taken apart chunk by chunk, each CRC checked, every frame
// inflated and unfiltered: one byte a pixel (three for RGB).
struct PngFile {
    bool ok = false;
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
    uint32_t frameCount = 0, plays = 0;     // acTL
    std::vector<int> delayNum, delayDen;    // fcTL of each frame
    std::vector<uint32_t> sequence;         // fcTL and fdAT sequence numbers, in order
    bool hasPhys = false;
    uint32_t physX = 0, physY = 0, physUnit = 0;
    std::vector<uint32_t> palette;             // PLTE, 0xRRGGBB
    std::vector<std::vector<uint8_t>> frames;  // unfiltered rows, without filter bytes
};

std::vector<uint8_t> unfiltered(const std::string& z, int width, int height, int bitDepth, int channels, bool& ok) {
    const int bpp = std::max(1, bitDepth * channels / 8);  // the filters' unit
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(channels * bitDepth) + 7) / 8;
    std::vector<uint8_t> raw((rowBytes + 1) * static_cast<std::size_t>(height));
    uLongf n = static_cast<uLongf>(raw.size());
    ok = uncompress(raw.data(), &n, reinterpret_cast<const Bytef*>(z.data()), static_cast<uLong>(z.size())) == Z_OK && n == raw.size();
    std::vector<uint8_t> out(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; ok && y < height; ++y) {
        const uint8_t filter = raw[static_cast<std::size_t>(y) * (rowBytes + 1)];
        const uint8_t* in = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1) + 1;
        uint8_t* row = out.data() + static_cast<std::size_t>(y) * rowBytes;
        const uint8_t* up = y ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= static_cast<std::size_t>(bpp) ? row[i - static_cast<std::size_t>(bpp)] : 0, b = up ? up[i] : 0,
                      c = up && i >= static_cast<std::size_t>(bpp) ? up[i - static_cast<std::size_t>(bpp)] : 0;
            int predicted = 0;
            if (filter == 1) predicted = a;
            else if (filter == 2) predicted = b;
            else if (filter == 3) predicted = (a + b) / 2;
            else if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter != 0) ok = false;
            row[i] = static_cast<uint8_t>(in[i] + predicted);
        }
    }
    if (bitDepth == 8 || !ok) return out;
    // Fewer bits than a byte: one byte a pixel.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitDepth);
            const uint8_t byte = out[static_cast<std::size_t>(y) * rowBytes + bit / 8];
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<uint8_t>(byte >> (8 - bitDepth - bit % 8) & ((1 << bitDepth) - 1));
        }
    return pixels;
}

PngFile readPngFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    PngFile p;
    if (s.size() < 8 || s.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return p;
    std::string data;
    bool ok = true, ended = false;
    auto finishFrame = [&] {
        if (data.empty()) return;
        bool frameOk = false;
        p.frames.push_back(unfiltered(data, p.width, p.height, p.bitDepth, p.colourType == 2 ? 3 : 1, frameOk));
        ok = ok && frameOk;
        data.clear();
    };
    for (std::size_t at = 8; at + 12 <= s.size() && !ended;) {
        const uint32_t n = be32(s, at);
        if (at + 12 + n > s.size()) return p;
        const std::string type = s.substr(at + 4, 4), body = s.substr(at + 8, n);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(s.data() + at + 4), n + 4);
        if (crc != be32(s, at + 8 + n)) return p;
        if (type == "IHDR") {
            p.width = static_cast<int>(be32(body, 0));
            p.height = static_cast<int>(be32(body, 4));
            p.bitDepth = static_cast<uint8_t>(body[8]);
            p.colourType = static_cast<uint8_t>(body[9]);
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 2 < body.size(); i += 3)
                p.palette.push_back(static_cast<uint32_t>(static_cast<uint8_t>(body[i])) << 16 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(body[i + 1])) << 8 | static_cast<uint8_t>(body[i + 2]));
        } else if (type == "acTL") {
            p.frameCount = be32(body, 0);
            p.plays = be32(body, 4);
        } else if (type == "pHYs") {
            p.hasPhys = true;
            p.physX = be32(body, 0);
            p.physY = be32(body, 4);
            p.physUnit = static_cast<uint8_t>(body[8]);
        } else if (type == "fcTL") {
            finishFrame();
            if (n != 26) return p;
            p.sequence.push_back(be32(body, 0));
            p.delayNum.push_back(static_cast<uint8_t>(body[20]) << 8 | static_cast<uint8_t>(body[21]));
            p.delayDen.push_back(static_cast<uint8_t>(body[22]) << 8 | static_cast<uint8_t>(body[23]));
        } else if (type == "IDAT") {
            if (p.sequence.size() > 1) return p;  // only the first frame may be the picture itself
            data += body;
        } else if (type == "fdAT") {
            p.sequence.push_back(be32(body, 0));
            data += body.substr(4);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + n;
    }
    finishFrame();
    p.ok = ok && ended;
    return p;
}

// The distance at which a row's dots repeat over most of [from, to): the one distance in
// lo .. hi that the most dots match.
int repeatDistance(const PngImage& img, int y, int from, int to, int lo, int hi) {
    int best = 0, bestCount = -1;
    for (int d = lo; d <= hi; ++d) {
        int count = 0;
        for (int x = std::max(from, d); x < to; ++x) count += img.at(x, y) == img.at(x - d, y);
        if (count > bestCount) best = d, bestCount = count;
    }
    return best;
}

// The centres of the black squares (the guides) in rows y0 .. y1: the mean x of each
// run of black pixels at least `size` - 1 long in the row that has most black.
std::vector<double> guideCentres(const PngImage& img, int y0, int y1, int minimum) {
    std::vector<double> best;
    for (int y = y0; y <= y1; ++y) {
        std::vector<double> centres;
        for (int x = 0; x < img.width;) {
            int end = x;
            while (end < img.width && img.at(end, y) == 0x000000) ++end;
            if (end - x >= minimum) centres.push_back((x + end - 1) / 2.0);
            x = std::max(end, x + 1);
        }
        if (centres.size() > best.size()) best = centres;
    }
    return best;
}

// Peak resident memory of a run, in KiB.
long peakKib(const std::vector<std::string>& args, const std::string& cwd) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

std::string ppm(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
    std::string s = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int shift : {16, 8, 0}) s += static_cast<char>(rgb(x, y) >> shift & 0xFF);
    return s;
}

// A flat far background with a raised square in the middle.
int raisedSquare(int x, int y, int w, int h) { return std::abs(x - w / 2) < w / 8 && std::abs(y - h / 2) < h / 4 ? 255 : 0; }

}  // namespace

// Off the screens the random dots keep the colours of the 640 x 480 screen: its palette
// is the sixteen colours of the screen's default palette in the order of their numbers,
// every dot one of them and every one of them among the dots.
TEST_F(Cli, RandomDotsOffTheScreensAreTheSixteenScreenColours) {
    dir.write("map.pgm", pgm(500, 300, [](int x, int y) { return (x * y) % 256; }));
    ASSERT_EQ(tessarix({"map.pgm", "-o", "dots.png", "--seed", "9", "--guides", "none"}).exit_code, 0);
    const PngFile png = readPngFile(file("dots.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.colourType, 3);
    EXPECT_EQ(png.palette, (std::vector<uint32_t>{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}));
    ASSERT_EQ(png.frames.size(), 1u);
    EXPECT_EQ(std::set<uint8_t>(png.frames[0].begin(), png.frames[0].end()).size(), 16u);
    EXPECT_LT(*std::max_element(png.frames[0].begin(), png.frames[0].end()), 16);
}

// At a print resolution the far separation is the eyes' distance times the dpi over two,
// the PNG records the dpi, and the guides sit one far separation apart, at the top, at
// the bottom or nowhere, in the size asked for.
TEST_F(Cli, PhysicalSizesSetTheSeparationTheGuidesAndTheResolution) {
    // An odd width: the last dot has half a byte of its own.
    dir.write("map.pgm", pgm(1401, 500, [](int x, int y) { return raisedSquare(x, y, 1400, 500); }));
    struct Case {
        std::vector<std::string> args;
        int separation;       // 2.5in x 300 / 2 = 375; 64mm = 2.52in: 378; 5cm at 150 dpi: 147.6
        uint32_t perMetre;    // dpi / 0.0254
        const char* guides;   // "top", "bottom", "none"
        int guideSize;        // default: (separation + 8) / 16
    };
    for (const Case& c : {Case{{"--dpi", "300"}, 375, 11811, "top", 23},
                          Case{{"--dpi", "300", "--eye-separation", "64mm", "--guides", "bottom"}, 378, 11811, "bottom", 24},
                          Case{{"--dpi", "150", "--eye-separation", "5cm", "--guide-size", "30"}, 148, 5906, "top", 30},
                          Case{{"--eye-separation", "2in", "--guides", "none"}, 100, 0, "none", 0}}) {
        std::vector<std::string> args = {"map.pgm", "-o", "print.png", "--seed", "5", "--depth", "20"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = tessarix(args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const PngFile file = readPngFile(this->file("print.png"));
        ASSERT_TRUE(file.ok) << c.args[1];
        EXPECT_TRUE(file.sequence.empty());  // a still picture: no frames
        EXPECT_EQ(file.frameCount, 0u);
        EXPECT_EQ(file.hasPhys, c.perMetre != 0);
        if (c.perMetre) {
            EXPECT_EQ(file.physX, c.perMetre);
            EXPECT_EQ(file.physY, c.perMetre);
            EXPECT_EQ(file.physUnit, 1u);
        }
        const std::optional<PngImage> img = read_png(this->file("print.png"));
        ASSERT_TRUE(img);
        // A background row between the guides and the square: the far separation.
        EXPECT_EQ(repeatDistance(*img, 100, 0, img->width, 8, 600), c.separation) << c.args[1];
        for (int y : {100, 400}) EXPECT_EQ(img->at(1400, y), img->at(1400 - c.separation, y)) << c.args[1];
        // Through the square (level 19 of 20 at a quantum of 1): 19 pixels nearer.
        EXPECT_EQ(repeatDistance(*img, 250, 1400 / 2 - 150, 1400 / 2 + 150, 8, 600), c.separation - 19) << c.args[1];
        const bool top = std::string(c.guides) == "top", bottom = std::string(c.guides) == "bottom";
        for (bool atTop : {true, false}) {
            const int y0 = atTop ? 0 : img->height - 2 * c.guideSize - 4, y1 = atTop ? 2 * c.guideSize + 4 : img->height - 1;
            const std::vector<double> centres = guideCentres(*img, y0, y1, std::max(4, c.guideSize - 1));
            if (atTop ? top : bottom) {
                ASSERT_EQ(centres.size(), 2u) << c.args[1];
                EXPECT_NEAR(centres[1] - centres[0], c.separation, 1.0) << c.args[1];
            } else {
                EXPECT_TRUE(centres.empty()) << c.args[1] << (atTop ? " top" : " bottom");
            }
        }
    }
}

// A map of 7680 x 4320 is converted at its size in bounded memory: its own bytes (a
// mapped file of 33 MB) and a few rows, not a copy of the picture per stage.
TEST_F(Cli, AVeryLargeMapAtItsOwnSizeInBoundedMemory) {
    {
        std::ofstream f(file("big.pgm"), std::ios::binary);
        f << "P5\n7680 4320\n255\n";
        std::string row(7680, '\0');
        for (int y = 0; y < 4320; ++y) {
            for (int x = 0; x < 7680; ++x) row[static_cast<std::size_t>(x)] = static_cast<char>(raisedSquare(x, y, 7680, 4320));
            f << row;
        }
    }
    const long kib = peakKib({QMX_TESSARIX, "big.pgm", "-o", "big.png", "--seed", "1", "--dpi", "200"}, dir.path());
    ASSERT_GT(kib, 0);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory and quarantine come on top
    EXPECT_LT(kib, 64 * 1024);
#endif
    const PngFile file = readPngFile(this->file("big.png"));
    EXPECT_TRUE(file.ok);
    EXPECT_EQ(file.width, 7680);
    EXPECT_EQ(file.height, 4320);
}

// The map's rows leave memory as their bands are made: a map four times as high costs
// hardly more, for a grey map and a colour one read where they lie in the file. The
// output is still the whole picture.
TEST_F(Cli, PeakMemoryGrowsWithTheWidthNotTheHeight) {
    struct Case {
        const char* magic;
        int channels, width, lowHeight, highHeight;
    };
    for (const Case c : {Case{"P5", 1, 16384, 4096, 16384}, Case{"P6", 3, 4096, 2048, 8192}}) {
        long kib[2] = {};
        for (int i = 0; i < 2; ++i) {
            const int h = i ? c.highHeight : c.lowHeight;
            {
                std::ofstream f(file("tall.pnm"), std::ios::binary);
                f << c.magic << "\n" << c.width << " " << h << "\n255\n";
                std::string row(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.channels), '\0');
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < c.width; ++x)
                        for (int k = 0; k < c.channels; ++k)
                            row[static_cast<std::size_t>(x * c.channels + k)] = static_cast<char>(raisedSquare(x, y, c.width, h));
                    f << row;
                }
            }
            // The run is spawned sharing this process's memory until it starts, so its peak
            // counts this process's: the test never holds a whole picture, only the PNG's
            // header is read.
            kib[i] = peakKib({QMX_TESSARIX, "tall.pnm", "-o", "tall.png", "--seed", "1", "--dpi", "200"}, dir.path());
            ASSERT_GT(kib[i], 0) << c.magic;
            std::ifstream png(file("tall.png"), std::ios::binary);
            unsigned char head[24] = {};
            png.read(reinterpret_cast<char*>(head), sizeof head);
            auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
            EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR") << c.magic;
            EXPECT_EQ(be32(16), c.width) << c.magic;
            EXPECT_EQ(be32(20), h) << c.magic;
        }
#ifndef __SANITIZE_ADDRESS__
        EXPECT_LT(kib[1] * 2, kib[0] * 3) << c.magic << ": " << kib[0] << " KiB against " << kib[1] << " KiB";
#endif
    }
}

// A texture painted on the hidden surface: the dots take its colours, and the reveal
// view still finds the sphere under it.
TEST_F(Cli, ATextureOnASphere) {
    const int w = 600, h = 400;
    auto sphere = [&](int x, int y) {
        const double r = 150, dx = x - w / 2.0, dy = y - h / 2.0, d2 = dx * dx + dy * dy;
        return d2 < r * r ? static_cast<int>(255 * std::sqrt(1 - d2 / (r * r))) : 0;
    };
    dir.write("sphere.pgm", pgm(w, h, sphere));
    const uint32_t red = 0xC02020, blue = 0x2040D0;
    dir.write("checks.ppm", ppm(w, h, [&](int x, int y) { return (x / 20 + y / 20) % 2 ? red : blue; }));
    const ProgramRun run = tessarix({"sphere.pgm", "-o", "tex.png", "--texture", "checks.ppm", "--reveal", "depth.png", "--seed",
                                     "3", "--strip", "80", "--depth", "24", "--guides", "none"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::optional<PngImage> img = read_png(file("tex.png"));
    ASSERT_TRUE(img);
    int other = 0;
    for (uint32_t c : img->rgb) other += c != red && c != blue;
    EXPECT_EQ(other, 0);
    // Both colours are used, in the sphere and outside it.
    std::set<uint32_t> inSphere, outside;
    for (int y = 150; y < 250; ++y)
        for (int x = 250; x < 350; ++x) inSphere.insert(img->at(x, y));
    for (int y = 0; y < 40; ++y)
        for (int x = 100; x < 500; ++x) outside.insert(img->at(x, y));
    EXPECT_EQ(inSphere.size(), 2u);
    EXPECT_EQ(outside.size(), 2u);
    const std::optional<PngImage> depth = read_png(file("depth.png"));
    ASSERT_TRUE(depth);
    // The reveal's greys follow the sphere's (beyond the first strip, which has no depth).
    long error = 0, n = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 100; x < w; x += 4) {
            error += std::abs(static_cast<int>(depth->at(x, y) & 0xFF) - sphere(x, y));
            ++n;
        }
    EXPECT_LT(error / n, 16);
    EXPECT_GT(depth->at(w / 2, h / 2) & 0xFF, 230u);
    EXPECT_LT(depth->at(w - 30, 20) & 0xFF, 10u);
}

// A pattern keeps its own colours (a true-colour PNG for more than 16), at its own size
// times --pattern-scale.
TEST_F(Cli, APatternKeepsItsColoursAndScale) {
    // 40 colours: more than the screen's 16.
    auto colour = [](int x, int y) { return static_cast<uint32_t>((x * 6) << 16 | (y * 12) << 8 | ((x + y) % 5) * 50); };
    dir.write("pattern.ppm", ppm(40, 20, colour));
    dir.write("flat.pgm", pgm(500, 300, [](int, int) { return 0; }));
    for (const auto& [scale, factor] : std::vector<std::pair<const char*, int>>{{"", 2}, {"3", 3}}) {
        std::vector<std::string> args = {"flat.pgm", "-o", "pat.png", "--pattern", "pattern.ppm", "--strip", "80", "--guides", "none"};
        if (*scale) args.insert(args.end(), {"--pattern-scale", scale});
        const ProgramRun run = tessarix(args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const PngFile file = readPngFile(this->file("pat.png"));
        EXPECT_EQ(file.colourType, 2);  // true colour
        const std::optional<PngImage> img = read_png(this->file("pat.png"));
        ASSERT_TRUE(img);
        // Without a scale the 40-pixel pattern fills the 80-pixel strip: twice its size.
        int wrong = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 500; ++x) {
                const int px = x % 80 % (40 * factor) / factor, py = y % (20 * factor) / factor;
                wrong += px < 40 && img->at(x, y) != colour(px, py);
            }
        EXPECT_EQ(wrong, 0) << scale;
    }
}

// A pattern of a few colours keeps them in a palette, with black and white added for the
// guides.
TEST_F(Cli, APatternOfFewColoursWithGuides) {
    const uint32_t colours[3] = {0xC08040, 0x3070A0, 0x60C060};
    dir.write("pattern.ppm", ppm(60, 30, [&](int x, int y) { return colours[(x / 6 + y / 5) % 3]; }));
    dir.write("flat.pgm", pgm(700, 300, [](int, int) { return 0; }));
    const ProgramRun run = tessarix({"flat.pgm", "-o", "pat.png", "--pattern", "pattern.ppm", "--strip", "80", "--guide-size", "10"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const PngFile file = readPngFile(this->file("pat.png"));
    EXPECT_EQ(file.colourType, 3);
    const std::optional<PngImage> img = read_png(this->file("pat.png"));
    ASSERT_TRUE(img);
    std::set<uint32_t> seen(img->rgb.begin(), img->rgb.end());
    EXPECT_EQ(seen, (std::set<uint32_t>{colours[0], colours[1], colours[2], 0x000000, 0xFFFFFF}));
    // The guides' middles: 700 / 2 -+ 40, 10 rows down.
    EXPECT_EQ(img->at(310, 10), 0x000000u);
    EXPECT_EQ(img->at(390, 10), 0x000000u);
    EXPECT_EQ(guideCentres(*img, 0, 20, 9).size(), 2u);
}

// Tileable: the dots at the left edge continue those at the right edge, as if the row
// went on round; without it they do not.
TEST_F(Cli, TileablePicturesJoinAtTheirEdges) {
    const int w = 1000, h = 200;  // 1000 is not a whole number of 80-pixel strips
    dir.write("map.pgm", pgm(w, h, [](int x, int y) { return std::abs(x - 500) < 100 && std::abs(y - 100) < 50 ? 200 : 0; }));
    for (bool tileable : {true, false}) {
        std::vector<std::string> args = {"map.pgm", "-o", "tile.png", "--strip", "80", "--seed", "9", "--guides", "none"};
        if (tileable) args.push_back("--tileable");
        ASSERT_EQ(tessarix(args).exit_code, 0);
        const std::optional<PngImage> img = read_png(file("tile.png"));
        ASSERT_TRUE(img);
        int joined = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 80; ++x) joined += img->at(x, y) == img->at(x - 80 + w, y);
        if (tileable) EXPECT_EQ(joined, 80 * h);
        else EXPECT_LT(joined, 80 * h / 4);
        // The square still shows: a shorter repeat through it.
        EXPECT_LT(repeatDistance(*img, 100, 420, 580, 20, 100), 80);
    }
}

// 30 frames of a ball moving over a flat background, as an animated PNG and as a GIF:
// 30 frames each, the background's dots kept from frame to frame, the ball's depth
// readable in every frame.
class Animation : public Cli {
protected:
    static constexpr int w = 320, h = 240, frames = 30;
    static int ballX(int i) { return 80 + 5 * i; }
    static int ballY(int i) { return 110 + i; }
    static bool inBall(int i, int x, int y) { return std::hypot(x - ballX(i), y - ballY(i)) < 32; }
    std::vector<std::string> writeFrames() {
        std::vector<std::string> names;
        for (int i = 0; i < frames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "frame%02d.pgm", i);
            dir.write(name, pgm(w, h, [&](int x, int y) { return inBall(i, x, y) ? 255 : 0; }));
            names.push_back(name);
        }
        return names;
    }
    // Checks frames given as colour numbers (or colours), one a pixel.
    template <typename Frame>
    void checkFrames(const std::vector<Frame>& f) {
        ASSERT_EQ(f.size(), static_cast<std::size_t>(frames));
        for (int i = 0; i + 1 < frames; ++i) {
            long background = 0, same = 0;
            for (int y = 40; y < h; ++y)  // below the guides
                for (int x = 0; x < w; ++x)
                    if (!inBall(i, x, y) && !inBall(i + 1, x, y)) {
                        ++background;
                        same += f[static_cast<std::size_t>(i)](x, y) == f[static_cast<std::size_t>(i + 1)](x, y);
                    }
            EXPECT_GE(same * 100, background * 95) << "frames " << i << " and " << i + 1;
        }
        for (int i = 0; i < frames; ++i) {
            // Through the ball's middle: 40 - 7 (level 7 of 8); beside it: 40.
            const int y = ballY(i);
            auto distance = [&](int from, int to) {
                int best = 0, bestCount = -1;
                for (int d = 20; d <= 60; ++d) {
                    int count = 0;
                    for (int x = std::max(from, d); x < to; ++x) count += f[static_cast<std::size_t>(i)](x, y) == f[static_cast<std::size_t>(i)](x - d, y);
                    if (count > bestCount) best = d, bestCount = count;
                }
                return best;
            };
            EXPECT_EQ(distance(ballX(i) - 12, ballX(i) + 12), 33) << "frame " << i;
            EXPECT_EQ(distance(ballX(i) + 60, w), 40) << "frame " << i;
        }
        // The rows above the ball and around the guides are made too: the far background.
        for (int i = 0; i < frames; ++i)
            for (int y : {0, 20}) {
                int same = 0;
                for (int x = 40; x < w; ++x) same += f[static_cast<std::size_t>(i)](x, y) == f[static_cast<std::size_t>(i)](x - 40, y);
                EXPECT_GT(same, (w - 40) * 9 / 10) << "frame " << i << " row " << y;
            }
    }
};

TEST_F(Animation, AnAnimatedPngOfThirtyFrames) {
    std::vector<std::string> args = writeFrames();
    args.insert(args.end(), {"--animate", "-o", "movie.png", "--strip", "40", "--depth", "8", "--seed", "4", "--fps", "15"});
    const ProgramRun run = tessarix(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const PngFile movie = readPngFile(file("movie.png"));
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.frameCount, 30u);
    EXPECT_EQ(movie.plays, 0u);
    ASSERT_EQ(movie.delayDen.size(), 30u);
    EXPECT_EQ(movie.delayNum[0], 1);
    EXPECT_EQ(movie.delayDen[29], 15);
    for (std::size_t i = 0; i < movie.sequence.size(); ++i) EXPECT_EQ(movie.sequence[i], i);
    std::vector<std::function<uint8_t(int, int)>> f;
    for (const std::vector<uint8_t>& frame : movie.frames)
        f.push_back([&frame](int x, int y) { return frame[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)]; });
    checkFrames(f);
    // A viewer without animation shows the first frame: ImageMagick reads it as a PNG.
    const ProgramRun id = run_program({"/usr/bin/identify", "-format", "%w %h\n", file("movie.png")}, {});
    EXPECT_EQ(id.out, "320 240\n");
}

TEST_F(Animation, AnAnimatedGifOfThirtyFramesAsImageMagickReadsIt) {
    std::vector<std::string> args = writeFrames();
    args.insert(args.end(), {"-o", "movie.gif", "--strip", "40", "--depth", "8", "--seed", "4", "--fps", "20"});
    const ProgramRun run = tessarix(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const ProgramRun id = run_program({"/usr/bin/identify", "-format", "%w %h %T\n", file("movie.gif")}, {});
    ASSERT_EQ(id.exit_code, 0) << id.err;
    std::string expected;
    for (int i = 0; i < frames; ++i) expected += "320 240 5\n";  // 20 frames a second: 5 hundredths each
    EXPECT_EQ(id.out, expected);
    const ProgramRun split = run_program({imagemagick(), file("movie.gif"), "-coalesce", file("f%02d.png")}, {});
    ASSERT_EQ(split.exit_code, 0) << split.err;
    std::vector<PngImage> images;
    for (int i = 0; i < frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%02d.png", i);
        const std::optional<PngImage> img = read_png(file(name));
        ASSERT_TRUE(img) << name;
        images.push_back(*img);
    }
    std::vector<std::function<uint32_t(int, int)>> f;
    for (const PngImage& img : images) f.push_back([&img](int x, int y) { return img.at(x, y); });
    checkFrames(f);
    // In grey and in black and white: the same 30 frames in those colours.
    for (const char* kind : {"png-grey", "png-mono"}) {
        std::vector<std::string> again = writeFrames();
        again.insert(again.end(), {"-o", "kind.gif", "-f", kind, "--strip", "40", "--depth", "8", "--seed", "4"});
        ASSERT_EQ(tessarix(again).exit_code, 0) << kind;
        const ProgramRun frames30 = run_program({imagemagick(), file("kind.gif"), "-coalesce", "-format", "%k\n", "info:"}, {});
        EXPECT_EQ(std::count(frames30.out.begin(), frames30.out.end(), '\n'), frames) << kind;
        const ProgramRun first = run_program({imagemagick(), file("kind.gif") + "[0]", file("first.png")}, {});
        ASSERT_EQ(first.exit_code, 0);
        const std::optional<PngImage> img = read_png(file("first.png"));
        ASSERT_TRUE(img);
        std::set<uint32_t> seen(img->rgb.begin(), img->rgb.end());
        for (uint32_t c : seen) EXPECT_TRUE((c >> 16 & 0xFF) == (c & 0xFF) && (c >> 8 & 0xFF) == (c & 0xFF)) << kind << " " << c;
        if (std::string(kind) == "png-mono") EXPECT_EQ(seen, (std::set<uint32_t>{0x000000, 0xFFFFFF}));
        else EXPECT_GT(seen.size(), 2u);
        // Still the ball's depth, beside the far background.
        EXPECT_EQ(repeatDistance(*img, ballY(0), ballX(0) - 12, ballX(0) + 12, 20, 60), 33) << kind;
        EXPECT_EQ(repeatDistance(*img, 200, 0, w, 20, 60), 40) << kind;
    }
}

// A moving depth map as one file: an animated GIF made by ImageMagick, and an animated
// PNG put together here chunk by chunk.
TEST_F(Animation, AnAnimatedDepthMapAsInput) {
    const std::vector<std::string> names = writeFrames();
    std::vector<std::string> convert = {imagemagick()};
    for (const std::string& n : names) convert.push_back(file(n));
    convert.push_back(file("depth.gif"));
    ASSERT_EQ(run_program(convert, {}).exit_code, 0);
    auto put32 = [](std::string& o, uint32_t v) {
        for (int shift : {24, 16, 8, 0}) o += static_cast<char>(v >> shift & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        put32(out, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        out += body;
        put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string apng = "\x89PNG\r\n\x1A\n", ihdr, actl;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);
    chunk(apng, "IHDR", ihdr);
    put32(actl, frames);
    put32(actl, 0);
    chunk(apng, "acTL", actl);
    uint32_t sequence = 0;
    for (int i = 0; i < frames; ++i) {
        std::string fctl;
        for (uint32_t v : {sequence++, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0u, 0u}) put32(fctl, v);
        fctl += std::string("\x00\x01\x00\x0A\x00\x00", 6);
        chunk(apng, "fcTL", fctl);
        std::string rows;
        for (int y = 0; y < h; ++y) {
            rows += '\0';
            for (int x = 0; x < w; ++x) rows += static_cast<char>(inBall(i, x, y) ? 255 : 0);
        }
        uLongf size = compressBound(static_cast<uLong>(rows.size()));
        std::string z(size, '\0');
        compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
        z.resize(size);
        if (i == 0) {
            chunk(apng, "IDAT", z);
        } else {
            std::string fdat;
            put32(fdat, sequence++);
            chunk(apng, "fdAT", fdat + z);
        }
    }
    chunk(apng, "IEND", "");
    dir.write("depth.png", apng);
    // Plain PNG frames (no animation of their own), and the GIF on standard input.
    std::vector<std::string> split = {imagemagick()};
    for (const std::string& n : names) split.push_back(file(n));
    split.insert(split.end(), {"+adjoin", file("plain%02d.png")});
    ASSERT_EQ(run_program(split, {}).exit_code, 0);
    std::vector<std::string> plain;
    for (int i = 0; i < frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "plain%02d.png", i);
        plain.push_back(name);
    }
    std::ifstream gif(file("depth.gif"), std::ios::binary);
    const std::string gifBytes((std::istreambuf_iterator<char>(gif)), std::istreambuf_iterator<char>());
    for (const std::vector<std::string>& input : {std::vector<std::string>{"depth.gif"}, std::vector<std::string>{"depth.png"}, plain,
                                                  std::vector<std::string>{"-"}}) {
        std::vector<std::string> args = input;
        args.insert(args.end(), {"--animate", "-o", "movie.png", "--strip", "40", "--depth", "8", "--seed", "4"});
        const ProgramRun run = tessarix(args, input[0] == "-" ? gifBytes : "");
        const std::string what = input[0];
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const PngFile movie = readPngFile(file("movie.png"));
        ASSERT_TRUE(movie.ok) << what;
        EXPECT_EQ(movie.frameCount, 30u) << what;
        std::vector<std::function<uint8_t(int, int)>> f;
        for (const std::vector<uint8_t>& frame : movie.frames)
            f.push_back([&frame](int x, int y) { return frame[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)]; });
        checkFrames(f);
    }
}

// Bad settings and inputs: one line naming the option or the file, exit 2 for usage and
// 1 for a file, and nothing written.
TEST_F(Cli, BadSizesFramesAndTextures) {
    dir.write("map.pgm", pgm(400, 300, [](int x, int) { return x % 256; }));
    dir.write("small.pgm", pgm(200, 300, [](int, int) { return 0; }));
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* says;
    };
    for (const Case& c : {
             Case{{"map.pgm", "-o", "out.png", "--dpi", "0"}, 2, "--dpi"},
             Case{{"map.pgm", "-o", "out.png", "--dpi", "-3"}, 2, "--dpi"},
             Case{{"map.pgm", "-o", "out.png", "--eye-separation", "2.5furlongs"}, 2, "--eye-separation"},
             Case{{"map.pgm", "-o", "out.png", "--eye-separation", "10in"}, 1, "--eye-separation"},  // 500 pixels > 400
             Case{{"map.pgm", "-o", "out.png", "--dpi", "100", "--guide-size", "200"}, 1, "--guide-size"},
             Case{{"map.pgm", "-o", "out.png", "--guides", "left"}, 2, "--guides"},
             Case{{"map.pgm", "-o", "out.png", "--fps", "0"}, 2, "--fps"},
             Case{{"map.pgm", "-o", "out.png", "--pattern-scale", "2"}, 2, "--pattern"},
             Case{{"map.pgm", "-o", "out.ps", "--dpi", "300"}, 2, "--dpi"},
             Case{{"map.pgm", "-o", "out.png", "--texture", "missing.png"}, 1, "missing.png"},
             Case{{"map.pgm", "small.pgm", "--animate", "-o", "out.png"}, 1, "small.pgm"},
             Case{{"map.pgm", "small.pgm", "-o", "out.gif"}, 1, "small.pgm"},
             Case{{"map.pgm", "nothing*.pgm", "--animate", "-o", "out.png"}, 1, "nothing*.pgm"},
             Case{{"--animate", "-o", "out.png"}, 2, "no input"},
         }) {
        const ProgramRun run = tessarix(c.args);
        EXPECT_EQ(run.exit_code, c.exit) << c.args.back() << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(folder("."), (std::vector<std::string>{"map.pgm", "small.pgm"})) << c.args.back();
    }
}
