// TIFF files: the fixed layout, the strip figures, the colour map, and what libtiff and
// ImageMagick make of every TIFF the pass writes, in every video mode.
#include "output/tiff_writer.h"

#include "tests/output/file_output_fixture.h"

namespace {

class TiffFiles : public FileOutput {};

uint32_t grey(unsigned level) { return level * 0x010101u; }

// The pixel a viewer should show at (x, y) of a TIFF of format 24, 25 or 26 written with
// the fusion band (L rows above the picture) when `band`, from the screen's pixels.
uint32_t expectedTiffPixel(int format, const Bytes& shown, int x, int y, bool band) {
    const StereoPass& p = stereoPass;
    const int w = screen_width();
    const int length = band ? p.fusionLength : 0;
    if (y < length) {
        const int x0 = p.stripWidth * p.fusionStrip + p.fusionColumn;
        const bool dot = y < p.fusionLength / 2 &&
                         ((x >= x0 && x < x0 + p.fusionWidth) || (x >= x0 + p.stripWidth && x < x0 + p.stripWidth + p.fusionWidth));
        // Dark dots on a light band, as the printers put them on paper.
        if (format == 25) return vga::rgb_of(static_cast<uint8_t>(dot ? ui_black() : ui_white()));
        return dot ? 0 : 0xFFFFFF;
    }
    const uint8_t v = shown[static_cast<std::size_t>((y - length) * w + x)];
    switch (format) {
    case 24: return v & 1 ? 0 : 0xFFFFFF;             // ink where bit 0 is set
    case 25: return vga::rgb_of(v);                    // the screen's own colour
    default: return grey(255 - 17u * shownNumber(v));  // 0 white .. 15 black, as shown
    }
}

TEST_F(TiffFiles, StripFigures) {
    struct Case {
        unsigned bytesPerRow, height, rowsPerStrip, strips, stripBytes, lastStripBytes, countsPos, dataPos;
    };
    const Case cases[] = {
        // 640 x 350 black/white: 6 full strips of 51 rows and one of 44.
        {80, 350, 51, 7, 4080, 3520, 558, 572},
        // 320 x 200 black/white: two strips.
        {40, 200, 102, 2, 4080, 3920, 538, 542},
        // 640 x 480 colour with the 32-row band: 42 strips of 12 rows and one of 8.
        {320, 512, 12, 43, 3840, 2560, 530 + 4 * 43, 530 + 6 * 43},
        // 720 x 348 at 4 bits: 31 strips of 11 rows and one of 7.
        {360, 348, 11, 32, 3960, 2520, 658, 722},
    };
    for (const Case& c : cases) {
        const TiffStrips s = tiffStrips(c.bytesPerRow, c.height);
        EXPECT_EQ(s.rowsPerStrip, c.rowsPerStrip) << c.bytesPerRow << "x" << c.height;
        EXPECT_EQ(s.strips, c.strips) << c.bytesPerRow << "x" << c.height;
        EXPECT_EQ(s.stripBytes, c.stripBytes) << c.bytesPerRow << "x" << c.height;
        EXPECT_EQ(s.lastStripBytes, c.lastStripBytes) << c.bytesPerRow << "x" << c.height;
        EXPECT_EQ(s.countsPos, c.countsPos) << c.bytesPerRow << "x" << c.height;
        EXPECT_EQ(s.dataPos, c.dataPos) << c.bytesPerRow << "x" << c.height;
    }
}

// The entry of `tag` in the directory at 8: type, count, value field.
struct Entry {
    unsigned type = 0;
    uint32_t count = 0, value = 0;
};
std::optional<Entry> entryOf(const Bytes& f, unsigned tag) {
    for (unsigned i = 0; i < le16(f, 8); ++i) {
        const std::size_t at = 10 + 12 * i;
        if (le16(f, at) == tag) return Entry{le16(f, at + 2), le32(f, at + 4), le32(f, at + 8)};
    }
    return std::nullopt;
}

TEST_F(TiffFiles, TheFixedLayoutOf640x350BlackAndWhite) {
    bootMode(settings::Adapter::ega, 4);
    drawPicture();
    const FileRun r = convertTo(24, 0, "D:\\BW.TIF");
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.messages, 0);
    const Bytes f = read("BW.TIF");
    ASSERT_EQ(f.size(), 572u + 350 * 80);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), std::string("II*\0", 4));
    EXPECT_EQ(le32(f, 4), 8u);
    EXPECT_EQ(le16(f, 8), 17u);
    EXPECT_EQ(le32(f, 214), 0u);  // no next directory

    struct Expected {
        unsigned tag, type;
        uint32_t count, value;
    };
    const Expected entries[] = {
        // tag, type, count, value or offset
        {254, 4, 1, 0},   {256, 3, 1, 640},   {257, 3, 1, 350},  {258, 3, 1, 1},     {259, 3, 1, 1},
        {262, 3, 1, 0},   {270, 2, 140, 258}, {273, 4, 7, 530},  {277, 3, 1, 1},     {278, 3, 1, 51},
        {279, 3, 7, 558}, {282, 5, 1, 418},   {283, 5, 1, 426},  {296, 3, 1, 2},     {305, 2, 40, 218},
        {316, 2, 20, 398}, {320, 3, 6, 434},
    };
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const std::size_t at = 10 + 12 * i;
        EXPECT_EQ(le16(f, at), entries[i].tag) << i;
        EXPECT_EQ(le16(f, at + 2), entries[i].type) << entries[i].tag;
        EXPECT_EQ(le32(f, at + 4), entries[i].count) << entries[i].tag;
        EXPECT_EQ(le32(f, at + 8), entries[i].value) << entries[i].tag;
    }
    auto text = [&](std::size_t at, std::size_t size) { return std::string(f.begin() + at, f.begin() + at + size); };
    EXPECT_EQ(text(218, 40), std::string("Parvel Digitek, Inc. 3-D Stereogram") + std::string(5, '\0'));
    const std::string description =
        "Focus a couple of feet behind the screen and with \r\npractice you will be able to see a 3-D image.\r\n";
    EXPECT_EQ(text(258, 140), description + std::string(140 - description.size(), '\0'));
    EXPECT_EQ(text(398, 20), std::string("IBM PC family") + std::string(7, '\0'));
    for (std::size_t at : {418u, 426u}) {
        EXPECT_EQ(le32(f, at), 72u);
        EXPECT_EQ(le32(f, at + 4), 1u);
    }
    // Two-entry tables, one after the other, in an area of 0xFF bytes.
    for (unsigned t = 0; t < 3; ++t) {
        EXPECT_EQ(le16(f, 434 + 4 * t), 0u) << t;
        EXPECT_EQ(le16(f, 436 + 4 * t), 0xFFFFu) << t;
    }
    EXPECT_TRUE(std::all_of(f.begin() + 446, f.begin() + 530, [](uint8_t b) { return b == 0xFF; }));
    for (unsigned i = 0; i < 7; ++i) {
        EXPECT_EQ(le32(f, 530 + 4 * i), 572 + 4080 * i) << i;
        EXPECT_EQ(le16(f, 558 + 2 * i), i < 6 ? 4080u : 3520u) << i;
    }
    // The rows: bit 0 of each screen pixel, the first pixel in bit 7.
    int wrong = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            wrong += ((f[572 + y * 80 + x / 8] >> (7 - x % 8)) & 1) != (r.screen[y * 640 + x] & 1);
    EXPECT_EQ(wrong, 0);
}

TEST_F(TiffFiles, ArraysOfAtMostFourBytesStandInTheirEntries) {
    bootMode(settings::Adapter::cga, 0);
    drawPicture();
    ASSERT_EQ(convertTo(24, 0, "D:\\SMALL.TIF").error, 0);
    const Bytes f = read("SMALL.TIF");
    ASSERT_EQ(f.size(), 542u + 200 * 40);
    const std::optional<Entry> counts = entryOf(f, 279), offsets = entryOf(f, 273);
    ASSERT_TRUE(counts && offsets);
    EXPECT_EQ(counts->count, 2u);
    EXPECT_EQ(counts->value, 4080u | 3920u << 16);  // both counts in the field
    EXPECT_EQ(offsets->value, 530u);                 // eight bytes: an offset
    EXPECT_EQ(le32(f, 530), 542u);
    EXPECT_EQ(le32(f, 534), 542u + 4080);
    EXPECT_EQ(le16(f, 538), 4080u);  // the arrays are there all the same
    EXPECT_EQ(le16(f, 540), 3920u);
}

TEST_F(TiffFiles, TheColourMapComesFromThePaletteRegisters) {
    bootVga();
    drawPicture();
    ASSERT_EQ(convertTo(25, 0, "D:\\COLOUR.TIF").error, 0);
    const Bytes f = read("COLOUR.TIF");
    const std::optional<Entry> map = entryOf(f, 320);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->count, 48u);
    EXPECT_EQ(entryOf(f, 262)->value, 3u);
    EXPECT_EQ(entryOf(f, 258)->value, 4u);
    auto rgb = [&](unsigned i) {
        return std::array<unsigned, 3>{le16(f, 434 + 2 * i), le16(f, 466 + 2 * i), le16(f, 498 + 2 * i)};
    };
    // Register 14h (colour 6) and 39h (colour 9) of the default palette.
    EXPECT_EQ(rgb(6), (std::array<unsigned, 3>{0xAAAA, 0x5555, 0}));
    EXPECT_EQ(rgb(9), (std::array<unsigned, 3>{0x5555, 0x5555, 0xFFFF}));
    EXPECT_EQ(rgb(0), (std::array<unsigned, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(15), (std::array<unsigned, 3>{0xFFFF, 0xFFFF, 0xFFFF}));

    // Another palette register value for colour 6 is written as it is set.
    gfx::setpalette(6, 0x2B);  // weak red, strong green and blue, weak blue
    ASSERT_EQ(convertTo(25, 0, "D:\\COLOUR2.TIF").error, 0);
    const Bytes g = read("COLOUR2.TIF");
    EXPECT_EQ(le16(g, 434 + 12), 0x5555u);
    EXPECT_EQ(le16(g, 466 + 12), 0xAAAAu);
    EXPECT_EQ(le16(g, 498 + 12), 0xFFFFu);
}

// libtiff's reading of a file: what tiffinfo and tiffdump print about faults. The texts
// are zero-filled areas whose counts give the areas' sizes, which libtiff reports as a
// null byte inside the value: that is the only remark allowed.
std::vector<std::string> libtiffComplaints(const std::string& file, const std::string& scratch) {
    std::vector<std::string> complaints;
    for (const char* tool : {"tiffinfo -D -c", "tiffdump"}) {
        const CommandResult r = runCommand(std::string(tool) + " '" + file + "'", scratch);
        if (r.status != 0) complaints.push_back(std::string(tool) + " failed: " + r.err);
        std::istringstream lines(r.err + r.out);
        for (std::string line; std::getline(lines, line);) {
            const bool remark = line.find("arning") != std::string::npos || line.find("rror") != std::string::npos;
            if (remark && line.find("null byte") == std::string::npos) complaints.push_back(std::string(tool) + ": " + line);
        }
    }
    return complaints;
}

TEST_F(TiffFiles, LibtiffAndImageMagickShowTheScreenInEveryMode) {
    struct Format {
        int format;
        const char* what;
    };
    const Format formats[] = {{24, "black/white"}, {25, "colour"}, {26, "grey scale"}};
    for (const ModeCase& m : all_modes) {
        bootMode(m.adapter, m.mode);
        drawPicture();
        const int w = screen_width(), h = screen_height();
        for (const Format& fmt : formats)
            for (int band : {0, 1}) {
                const std::string label = std::string(m.what) + ", " + fmt.what + (band ? ", fusion band" : "");
                const FileRun r = convertTo(fmt.format, band, "D:\\VIEW.TIF");
                ASSERT_EQ(r.error, 0) << label;
                ASSERT_EQ(r.messages, 0) << label;
                EXPECT_TRUE(r.heapBack) << label;
                const int rows = h + (band ? stereoPass.fusionLength : 0);
                EXPECT_EQ(libtiffComplaints(hostFile("VIEW.TIF"), dir.path()), std::vector<std::string>{}) << label;
                std::string warnings;
                const std::vector<uint32_t> px = imageMagickPixels(hostFile("VIEW.TIF"), w, rows, dir.path(), &warnings);
                ASSERT_EQ(px.size(), static_cast<std::size_t>(w) * rows) << label << ": " << warnings;
                int wrong = 0;
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < w; ++x)
                        wrong += px[static_cast<std::size_t>(y * w + x)] != expectedTiffPixel(fmt.format, r.screen, x, y, band);
                EXPECT_EQ(wrong, 0) << label;
                if (fmt.format != 24) {
                    // The picture holds the colour numbers of the screen, which stores
                    // only some bits of a dot's value: no others appear (grey: 15 minus
                    // them).
                    const Bytes f = read("VIEW.TIF");
                    const unsigned highest = (1u << video_bits_per_pixel()) - 1;
                    int outside = 0;
                    const std::size_t picture = le32(f, 530) + static_cast<std::size_t>((rows - h) * w / 2);  // past the band
                    for (std::size_t i = picture; i < f.size(); ++i)
                        for (const unsigned v : {unsigned{f[i]} >> 4, unsigned{f[i]} & 15u}) outside += (fmt.format == 25 ? v : 15 - v) > highest;
                    EXPECT_EQ(outside, 0) << label;
                }
                ASSERT_TRUE(dos::remove("D:\\VIEW.TIF"));
                EXPECT_EQ(folder(), std::vector<std::string>{}) << label;  // no temporary file left
            }
    }
}

TEST_F(TiffFiles, NetpbmReadsTheColoursAndGreysAsWell) {
    bootVga();
    drawPicture();
    for (int format : {25, 26}) {
        const FileRun r = convertTo(format, 1, "D:\\PNM.TIF");
        ASSERT_EQ(r.error, 0);
        const int rows = 480 + stereoPass.fusionLength;
        // ppmtoppm turns the grey (PGM) reading into RGB as well.
        const std::vector<uint32_t> rgb =
            netpbmPixels("tifftopnm '" + hostFile("PNM.TIF") + "' | ppmtoppm | pamdepth 255", 640, rows, dir.path());
        ASSERT_EQ(rgb.size(), 640u * rows) << format;
        int wrong = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 640; ++x) wrong += rgb[static_cast<std::size_t>(y * 640 + x)] != expectedTiffPixel(format, r.screen, x, y, true);
        EXPECT_EQ(wrong, 0) << format;
    }
}

TEST_F(TiffFiles, GreyLevelsAndColoursOfEachColourNumber) {
    // A screen of 16 bands, one a colour number, converted through a flat map: the
    // stereogram's dots come from the random strip, so every colour number appears.
    bootVga();
    const FileRun grey = convertTo(26, 0, "D:\\GREY.TIF");
    ASSERT_EQ(grey.error, 0);
    const std::vector<uint32_t> px = imageMagickPixels(hostFile("GREY.TIF"), 640, 480, dir.path());
    ASSERT_FALSE(px.empty());
    // Colour number v as 15 - v sixteenths of white: 0 white, 1 nearly white, 15 black.
    uint32_t seen[16] = {};
    for (int i = 0; i < 640 * 480; ++i) seen[grey.screen[static_cast<std::size_t>(i)]] = px[static_cast<std::size_t>(i)];
    for (unsigned v = 0; v < 16; ++v) EXPECT_EQ(seen[v], 0x010101u * (255 - 17 * v)) << v;

    const FileRun colour = convertTo(25, 0, "D:\\COLOUR.TIF");
    const std::vector<uint32_t> cpx = imageMagickPixels(hostFile("COLOUR.TIF"), 640, 480, dir.path());
    ASSERT_FALSE(cpx.empty());
    for (int i = 0; i < 640 * 480; ++i) seen[colour.screen[static_cast<std::size_t>(i)]] = cpx[static_cast<std::size_t>(i)];
    // The default colours: blue is 0000AA, green 00AA00, brown AA5500, light blue 5555FF.
    const uint32_t standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (unsigned v = 0; v < 16; ++v) EXPECT_EQ(seen[v], standard[v]) << v;
}

}  // namespace
