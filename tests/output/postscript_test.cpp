// The PostScript driver on a 640 x 350 screen with fixed strips: the header, a data line
// and the trailer as worked out by hand, then Ghostscript as the judge of what the job
// draws, the printer's empty title, the checks and the memory failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "output/channel.h"
#include "output/formats.h"
#include "output/output_driver.h"
#include "output/postscript.h"
#include "platform/heap/heap.h"
#include "platform/vga/vga.h"
#include "tests/output/ghostscript.h"
#include "tests/output/output_fixture.h"
#include "tests/support/screen_text.h"

namespace {

// 640 x 350 with 64-pixel strips: 10 strips, an even number, so the left dot lies in
// strip 640 / 128 - 1 = 4 at column ((64 - 16) >> 4) x 8 = 24, the right one in strip 5;
// a dot is 16 columns wide and 2 x (350 / 30) = 22 rows long.
constexpr int W = 640, H = 350, S = 64, stripCount = 10;
constexpr int dotStrip = 4, dotColumn = 24, dotWidth = 16, dotLength = 22;
constexpr int specialX = dotStrip * S + dotColumn;  // the picture column worked out by hand

// The stereogram: colours that change in both directions, with the generator's link
// mark (bit 7) here and there, which every reader ignores. Column 280 is plain enough
// to be encoded by hand: colour 5 in the top row, 1 in the next seven, 12 in the bottom
// row (marked), 0 elsewhere.
uint8_t dotAt(int x, int y) {
    if (x == specialX) {
        if (y == 0) return 5;
        if (y < 8) return 1;
        return y == H - 1 ? 12 | 0x80 : 0;
    }
    const uint8_t colour = static_cast<uint8_t>(((x / 4) * 5 + (y / 6) * 3 + x / 50) % 16);
    return (x + y) % 7 == 0 ? colour | 0x80 : colour;
}

std::vector<std::pair<int, int>> progressMarks;
void recordProgress(int strip, int percent) { progressMarks.emplace_back(strip, percent); }

struct Job {
    const char* what;
    int format;
    int dots;
    std::string header;      // with outputFileName "D:\T.PS"
    int bytesPerRow;
    std::string specialLine;  // the data line of column 280
    std::string plainDots;    // the dot band of a column outside the dots
};

std::string repeat(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

const std::string commonTop = "%!PS\r\n%%BoundingBox: 54 72 ";
const std::string creatorAndTitle = "%%Creator: Parvel Digitek, Inc.\r\n%%Title: D:\\T.PS\r\ngsave\r\n";
const std::string imageSetUp = "54 712 moveto\r\n";
const std::string placement = "0 -1 rmoveto\r\ncurrentpoint translate\r\n";
const std::string procedure = "{ currentfile picstr readhexstring pop }\r\n";

// Black and white: 350 rows need 44 bytes (352 samples); the dots add (22 + 7) / 8 = 3
// bytes. Colour: two pixels a byte, 175 bytes; the dots add 11. The dots widen the
// image by 32 points.
const Job jobs[] = {
    {"black and white", 21, 0,
     commonTop + "534 712\r\n" + creatorAndTitle + "/picstr 44 string def\r\n{ 1 exch sub } settransfer\r\n" +
         imageSetUp + "480 640 scale\r\n" + placement + "352 640 1\r\n[352 0 0 -640 0 640]\r\n" + procedure + "image\r\n",
     44, repeat("00", 42) + "03FC", ""},
    {"black and white with dots", 21, 1,
     commonTop + "566 712\r\n" + creatorAndTitle + "/picstr 47 string def\r\n{ 1 exch sub } settransfer\r\n" +
         imageSetUp + "512 640 scale\r\n" + placement + "376 640 1\r\n[376 0 0 -640 0 640]\r\n" + procedure + "image\r\n",
     47, repeat("00", 42) + "03FC" + "001FFC", "000000"},
    {"colour", 22, 0,
     commonTop + "534 712\r\n" + creatorAndTitle + "/picstr 175 string def\r\n{ 1 exch sub } settransfer\r\n" + imageSetUp + "480 640 scale\r\n" +
         placement + "350 640 1\r\n[350 0 0 -640 0 640]\r\n" + procedure + "false 4\r\ncolorimage\r\n",
     175, "30" + repeat("00", 170) + "888888" + "8A", ""},
    {"colour with dots", 22, 1,
     commonTop + "566 712\r\n" + creatorAndTitle + "/picstr 186 string def\r\n{ 1 exch sub } settransfer\r\n" + imageSetUp + "512 640 scale\r\n" +
         placement + "372 640 1\r\n[372 0 0 -640 0 640]\r\n" + procedure + "false 4\r\ncolorimage\r\n",
     186, "30" + repeat("00", 170) + "888888" + "8A" + repeat("00", 5) + "0F" + repeat("FF", 5), repeat("00", 11)},
};

const std::string trailer = "grestore\r\nshowpage\x04";

class PostScriptTest : public OutputTest {
protected:
    std::vector<std::vector<uint8_t>> strips;
    std::vector<uint8_t> patternBytes;
    std::vector<uint8_t*> pattern;

    void start(uint32_t heapKb = 640) {
        Machine m;
        m.mode = 4;  // 640 x 350, 16 colours
        m.mouse = settings::MouseKind::none;
        m.heapKb = heapKb;
        bootWith({{LPT1, dir.file("lpt1.prn")}}, m);
        ASSERT_EQ(screen_width(), W);
        ASSERT_EQ(screen_height(), H);
        strips.assign(stripCount, std::vector<uint8_t>(S * H));
        for (int k = 0; k < stripCount; ++k)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < S; ++x) strips[k][y * S + x] = dotAt(k * S + x, y);
        // The pass's fusion-dot pattern: a gap, then the mark.
        patternBytes.assign(dotWidth * 64, 0);
        pattern.clear();
        for (int c = 0; c < dotWidth; ++c) {
            uint8_t* column = patternBytes.data() + c * 64;
            for (int i = dotLength / 2; i < dotLength; ++i) column[i] = 255;
            pattern.push_back(column);
        }
        stereoPass = StereoPass{};
        stereoPass.stripWidth = S;
        stereoPass.fusionWidth = dotWidth;
        stereoPass.fusionLength = dotLength;
        stereoPass.fusionStrip = dotStrip;
        stereoPass.fusionColumn = dotColumn;
        stereoPass.fusionPattern = pattern.data();
        stereoPass.fusionExtra = 32;
        stereoPass.showStripProgress = recordProgress;
        progressMarks.clear();
    }

    // The whole job, to D:\T.PS or (toPort) to LPT1; what was written.
    std::string run(int format, int dots, bool toPort = false) {
        const std::size_t printedBefore = dir.read("lpt1.prn").size();  // the port keeps what it got
        dos::File* f = nullptr;
        if (toPort) {
            outputFileName[0] = '\0';
            config.port = LPT1;
        } else {
            std::strcpy(outputFileName, "D:\\T.PS");
            f = dos::fopen(outputFileName, "wb");
            EXPECT_NE(f, nullptr);
        }
        const uint32_t freeBefore = heap::free_above_top();
        EXPECT_EQ(outputFormats[static_cast<std::size_t>(format)].open(f, format, dots, 1), 1);
        for (int k = 0; k < stripCount; ++k) {
            stereoPass.stripIndex = static_cast<uint16_t>(k);
            stereoPass.writeStrip(strips[k].data());
        }
        stereoPass.finish();
        dos::settle_files();  // the pass waits next: the file takes its name
        EXPECT_EQ(stereoPass.errorStatus(), 0);
        EXPECT_EQ(heap::free_above_top(), freeBefore);  // the row buffer was given back
        return toPort ? dir.read("lpt1.prn").substr(printedBefore) : dir.read("T.PS");
    }

    // What the job's sample s of data row r (picture column r) should carry: the colour
    // number whose bits are the inks, or 0 for blank.
    uint8_t sampleAt(const Job& job, int r, int s) const {
        const int perByte = job.format == 21 ? 8 : 2;
        const int picture = (H + perByte - 1) / perByte * perByte;  // samples of the picture part
        if (s < H) return dotAt(r, H - 1 - s) & 0x0F;
        if (s < picture) return 0;
        const int i = s - picture;  // in the dot band
        const int strip = r / S, d = r % S - dotColumn;
        const bool inDot = (strip == dotStrip || strip == dotStrip + 1) && d >= 0 && d < dotWidth;
        return i < dotLength && inDot && i >= dotLength / 2 ? 0x0F : 0;
    }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST_F(PostScriptTest, HeaderDataAndTrailerAreAsWorkedOut) {
    start();
    for (const Job& job : jobs) {
        const std::string out = run(job.format, job.dots);
        ASSERT_EQ(out.substr(0, job.header.size()), job.header) << job.what;
        ASSERT_GE(out.size(), job.header.size() + trailer.size()) << job.what;
        EXPECT_EQ(out.substr(out.size() - trailer.size()), trailer) << job.what;
        const std::string data = out.substr(job.header.size(), out.size() - job.header.size() - trailer.size());
        const std::vector<std::string> lines = linesOf(data);
        // One line per picture column, each row's bytes as upper-case digit pairs, and
        // a line end after every line, the last one included.
        ASSERT_EQ(lines.size(), std::size_t{W}) << job.what;
        EXPECT_EQ(data.substr(data.size() - 2), "\r\n") << job.what;
        for (const std::string& line : lines) {
            ASSERT_EQ(line.size(), std::size_t(2 * job.bytesPerRow)) << job.what;
            ASSERT_EQ(line.find_first_not_of("0123456789ABCDEF"), std::string::npos) << job.what;
        }
        EXPECT_EQ(lines[specialX], job.specialLine) << job.what;
        if (job.dots) {
            const std::size_t band = job.plainDots.size();
            // Left of the left dot, the strip after the right one: blank beyond the top.
            for (int x : {specialX - 1, (dotStrip + 2) * S + dotColumn, dotColumn})
                EXPECT_EQ(lines[x].substr(lines[x].size() - band), job.plainDots) << job.what << " " << x;
            // The right dot's last column carries the mark as the left dot's first does.
            const int x = (dotStrip + 1) * S + dotColumn + dotWidth - 1;
            EXPECT_EQ(lines[x].substr(lines[x].size() - band), lines[specialX].substr(lines[specialX].size() - band))
                << job.what;
        }
    }
}

TEST_F(PostScriptTest, GhostscriptDrawsTheStereogramSideways) {
    // Each data row is a picture column from the bottom row up, the rows run down the
    // page, rendered in RGB: read back, the picture must be there sample for sample, with
    // the dots beyond its top edge. Black and white: a set bit prints black, the rest is
    // paper. Colour: every colour number prints in a colour of its own, black as black,
    // white as paper, and the page lies nearer the screen's colours than its negative.
    start();
    for (const Job& job : jobs) {
        const std::string file = dir.file("T.PS");
        run(job.format, job.dots);
        ImagePlacement at;
        at.samples = job.bytesPerRow * (job.format == 21 ? 8 : 2);
        at.rows = W;
        at.widthPoints = 480 + (job.dots ? 32 : 0);
        const bool colour = job.format == 22;
        const std::optional<Rendered> page = render_with_ghostscript(file, "ppmraw", at, dir.file("page.ppm"));
        ASSERT_TRUE(page.has_value()) << job.what;
        if (colour) {
            const ColourPageJudgement j = judge_colour_page(
                *page, at, [&](int r, int s) { return static_cast<int>(sampleAt(job, r, s)); },
                [](int v) { return vga::rgb_of(static_cast<uint8_t>(v)); });
            EXPECT_COLOURS_AS_SHOWN(j, job.what);
        } else {
            int wrong = 0, inked = 0;
            for (int r = 0; r < W; ++r)
                for (int s = 0; s < at.samples; ++s) {
                    const unsigned want = sampleAt(job, r, s) & 1 ? 0 : 255;
                    for (int c = 0; c < 3; ++c) wrong += page->at(at.x(s), at.y(r), c) != want;
                    inked += want == 0;
                }
            EXPECT_EQ(wrong, 0) << job.what;
            EXPECT_GT(inked, W * H / 4) << job.what;
        }
        // Nothing is drawn outside the image's rectangle.
        for (int y : {at.y(-2), at.y(W + 1)})
            for (int x = 0; x < page->width; x += 7)
                for (int c = 0; c < 3; ++c) EXPECT_EQ(page->at(x, y, c), 255) << job.what;
    }
}

TEST_F(PostScriptTest, APrinterGetsTheSameJobWithAnEmptyTitle) {
    start();
    for (const Job& job : jobs) {
        const std::string toFile = run(job.format, job.dots);
        const std::string toPrinter = run(job.format, job.dots, true);
        std::string expected = toFile;
        const std::string title = "%%Title: D:\\T.PS\r\n";
        expected.replace(expected.find(title), title.size(), "%%Title: \r\n");
        EXPECT_TRUE(toPrinter == expected) << job.what;
    }
}

TEST_F(PostScriptTest, EveryStripIsMarkedDoneOnce) {
    start();
    run(21, 1);
    ASSERT_EQ(progressMarks.size(), std::size_t{stripCount});
    for (int k = 0; k < stripCount; ++k) EXPECT_EQ(progressMarks[k], std::make_pair(k, 100));
}

TEST_F(PostScriptTest, InternalChecks) {
    start();
    for (int format : {0, 20, 23}) EXPECT_INTERNAL_ERROR(openPostScript(nullptr, format, 0, 0), "postscpt", 58);
    // A column that does not come out bytesPerColumn long: the screen grew after open.
    std::vector<uint8_t> tall(std::size_t{S} * 480);
    EXPECT_INTERNAL_ERROR(
        {
            openPostScript(nullptr, 21, 0, 0);
            config.videoMode = 5;  // 640 x 480
            set_configured_mode();
            stereoPass.writeStrip(tall.data());
        },
        "postscpt", 152);
    // A dot band that does not come out as long as open made room for.
    EXPECT_INTERNAL_ERROR(
        {
            openPostScript(nullptr, 22, 1, 0);
            stereoPass.fusionLength = 40;
            stereoPass.writeStrip(strips[0].data());
        },
        "postscpt", 164);
}

TEST_F(PostScriptTest, WithoutMemoryForTheRowItSaysSoAndClosesTheStream) {
    start();
    std::vector<void*> taken;  // every block the heap has
    for (std::size_t n = 65536; n >= 16; n /= 2)
        while (void* block = heap::alloc(n)) taken.push_back(block);
    script("snap " + dir.file("message.png") + "\nkey Enter\n");
    dos::File* f = dos::fopen("D:\\T.PS", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(openPostScript(f, 22, 1, 0), 0);
    EXPECT_EQ(stereoPass.errorStatus(), 1);
    EXPECT_EQ(dos::fclose(f), EOF);  // it was closed already
    for (void* block : taken) heap::free(block);
    EXPECT_EQ(dir.read("T.PS"), "");
    const std::optional<PngImage> shot = read_png(dir.file("message.png"));
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(screen_text::shows(*shot, "memory to do this  "));
}

}  // namespace
