// Every colour format on the screens of four and two colours: the strips carry all four
// bits of a dot, the screen shows only its own colours, and the bit maps, the colour
// printers, the colour PostScript job and the 4-pen plotter print what the screen
// showed. Each output is read back by its own format's rules, the TIFF files also by
// ImageMagick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/output/dot_matrix_decoder.h"
#include "tests/output/file_output_fixture.h"

namespace {

const ModeCase few_colour_modes[] = {
    {"320 x 200 4 colours (CGA)", settings::Adapter::cga, 0},
    {"640 x 200 2 colours (CGA)", settings::Adapter::cga, 1},
    {"640 x 350 4 colours (EGA 64K)", settings::Adapter::ega64, 3},
    {"720 x 348 (Hercules)", settings::Adapter::hercules, 6},
};

class ScreenColours : public FileOutput {
protected:
    int W = 0, H = 0;
    // The colour number the screen shows at (x, y) after the pass.
    uint8_t shown(const Bytes& screen, int x, int y) const {
        return shownNumber(screen[static_cast<std::size_t>(y) * W + x]);
    }
};

// The bit maps: one plane of four bits a pixel with the lowest bit first, or four
// planes of one bit, plane k holding bit k.
int bitmapDifferences(const Bytes& f, int format, const Bytes& screen, int W, int H,
                      uint8_t (*shownAt)(const Bytes&, int, int, int)) {
    int wrong = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(W) / 2;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t row = 6 + y * rowBytes;
            unsigned v = 0;
            if (format == 2) {
                const unsigned nibble = x % 2 ? f[row + x / 2] & 15u : f[row + x / 2] >> 4;
                for (int b = 0; b < 4; ++b) v |= (nibble >> (3 - b) & 1u) << b;
            } else {
                for (int k = 0; k < 4; ++k) v |= (f[row + k * (W / 8) + x / 8] >> (7 - x % 8) & 1u) << k;
            }
            wrong += v != shownAt(screen, W, x, y);
        }
    return wrong;
}

uint8_t shownAtScreen(const Bytes& screen, int W, int x, int y) { return shownNumber(screen[static_cast<std::size_t>(y) * W + x]); }

// The colour PostScript job: after "colorimage", one line of hexadecimal digits for each
// picture column, two samples a byte, each sample's first bit its colour number's bit 0.
int postScriptDifferences(const std::string& job, const Bytes& screen, int W, int H) {
    const std::string start = "colorimage\r\n";
    std::size_t at = job.find(start);
    if (at == std::string::npos) return -1;
    at += start.size();
    int wrong = 0;
    for (int x = 0; x < W; ++x) {
        const std::size_t end = job.find("\r\n", at);
        if (end == std::string::npos) return -1;
        const std::string line = job.substr(at, end - at);
        at = end + 2;
        for (int s = 0; s < H; ++s) {
            const unsigned nibble = static_cast<unsigned>(std::stoul(line.substr(static_cast<std::size_t>(s), 1), nullptr, 16));
            unsigned v = 0;
            for (int b = 0; b < 4; ++b) v |= (nibble >> (3 - b) & 1u) << b;
            wrong += v != shownAtScreen(screen, W, x, H - 1 - s);
        }
    }
    return wrong;
}

// The 4-pen plot: the pen of every user unit that a stroke covers ("SP" selects, "PU"
// moves, "PD" draws a vertical line from where the pen is).
std::map<std::pair<int, int>, int> plottedPens(const std::string& plot) {
    std::map<std::pair<int, int>, int> pens;
    int pen = 0, x = 0, y = 0;
    std::stringstream commands(plot);
    for (std::string c; std::getline(commands, c, ';');) {
        const std::string op = c.substr(0, 2), args = c.substr(2);
        if (op == "SP") pen = std::atoi(args.c_str());
        if ((op != "PU" && op != "PD") || args.empty()) continue;
        const int nx = std::atoi(args.c_str()), ny = std::atoi(args.substr(args.find(',') + 1).c_str());
        if (op == "PD" && nx == x)
            for (int yy = std::min(y, ny); yy <= std::max(y, ny); ++yy) pens[{x, yy}] = pen;
        x = nx;
        y = ny;
    }
    return pens;
}

TEST_F(ScreenColours, EveryColourFormatPrintsTheColoursTheScreenShowed) {
    for (const ModeCase& m : few_colour_modes) {
        bootMode(m.adapter, m.mode);
        drawPicture();
        W = screen_width();
        H = screen_height();
        const uint8_t colours = static_cast<uint8_t>(vga::geometry().colors);
        for (int format : {2, 3, 7, 16, 20, 22, 25, 26}) {
            const std::string label = std::string(m.what) + ", " + outputFormats[static_cast<std::size_t>(format)].label;
            const FileRun r = convertTo(format, 0, "D:\\SHOWN.OUT");
            ASSERT_EQ(r.error, 0) << label;
            const Bytes f = read("SHOWN.OUT");
            // How many dots of each colour number the screen shows.
            int count[16] = {};
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) ++count[shown(r.screen, x, y)];
            for (int v = colours; v < 16; ++v) ASSERT_EQ(count[v], 0) << label;
            const std::string text(f.begin(), f.end());
            if (format == 2 || format == 3) {
                ASSERT_EQ(f.size(), 6u + static_cast<std::size_t>(W) * H / 2) << label;
                EXPECT_EQ(bitmapDifferences(f, format, r.screen, W, H, shownAtScreen), 0) << label;
            } else if (format == 25 || format == 26) {
                // The rows follow the strip arrays to the end of the file, two numbers a
                // byte (the grey one as 15 minus the number); ImageMagick shows the
                // screen's colour, or colour 0 white to 15 black.
                int outside = 0;
                for (std::size_t i = le32(f, 530); i < f.size(); ++i)
                    for (unsigned v : {unsigned{f[i]} >> 4, f[i] & 15u}) outside += (format == 25 ? v : 15 - v) >= colours;
                EXPECT_EQ(outside, 0) << label;
                const std::vector<uint32_t> px = imageMagickPixels(hostFile("SHOWN.OUT"), W, H, dir.path());
                ASSERT_EQ(px.size(), static_cast<std::size_t>(W) * H) << label;
                int wrong = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const uint8_t v = shown(r.screen, x, y);
                        const uint32_t want = format == 25 ? vga::rgb_of(v) : 0x010101u * (255 - 17u * v);
                        wrong += px[static_cast<std::size_t>(y) * W + x] != want;
                    }
                EXPECT_EQ(wrong, 0) << label;
            } else if (format == 22) {
                EXPECT_EQ(postScriptDifferences(text, r.screen, W, H), 0) << label;
            } else if (format == 20) {
                // Odd numbers ink: 1 and 9 with pen 1, 3 and 11 with pen 2, and so on.
                const std::map<std::pair<int, int>, int> pens = plottedPens(text);
                const int xRepeat = W == 320 ? 2 : 1;
                int wrong = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W * xRepeat; ++x) {
                        const uint8_t v = shown(r.screen, x / xRepeat, y);
                        const int want = v & 1 ? (v & 6) / 2 + 1 : 0;
                        const auto it = pens.find({x, H - 1 - y});
                        wrong += (it == pens.end() ? 0 : it->second) != want;
                    }
                EXPECT_EQ(wrong, 0) << label;
            } else {
                // A colour pass for each of the numbers 0 to 3 (colours 1, 2, 4, 6): as
                // many dots in each colour as the screen shows dots of its number, each
                // dot 2 dot columns long and 1 pin (3 on 24 pins) wide.
                const printer_test::DotPage page =
                    printer_test::decodeEsc(format == 7 ? printer_test::epson24Colour : printer_test::ibmColour, text);
                // (720 columns make 90 print lines, more than the 75 of an LQ's sheet.)
                if (W != 720 || format != 7) {
                    EXPECT_EQ(page.faults, std::vector<std::string>{}) << label;
                }
                const int dotsEach = format == 7 ? 6 : 2;
                int dots[8] = {};
                for (std::size_t row = 0; row < page.dots.rowCount(); ++row)
                    for (std::size_t column = 0; column < page.dots.columnCount(); ++column)
                        for (int c = 0; c < 8; ++c) dots[c] += page.dots.at(row, column) >> c & 1;
                constexpr int colourOf[4] = {1, 2, 4, 6};
                for (int v = 0; v < 4; ++v) EXPECT_EQ(dots[colourOf[v]], dotsEach * count[v]) << label << ", number " << v;
                EXPECT_EQ(dots[0] + dots[3] + dots[5] + dots[7], 0) << label;
            }
            ASSERT_TRUE(dos::remove("D:\\SHOWN.OUT")) << label;
        }
    }
}

}  // namespace
