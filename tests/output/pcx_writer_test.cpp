// PCX files: the run-length encoding, the header, and what ImageMagick and netpbm make
// of the file in every video mode, fusion blocks included.
#include "output/pcx_writer.h"

#include "tests/output/file_output_fixture.h"

namespace {

class PcxFiles : public FileOutput {};

TEST(PcxEncoding, Runs) {
    struct Case {
        const char* what;
        Bytes row, encoded;
    };
    const Case cases[] = {
        {"80 zero bytes: a run of 63 and one of 17", Bytes(80, 0), {0xFF, 0x00, 0xD1, 0x00}},
        {"a single C5h is marked as a run of one", {0xC5}, {0xC1, 0xC5}},
        {"a single 3Fh stands alone", {0x3F}, {0x3F}},
        {"C0h is the first byte that needs a mark", {0xBF, 0xC0}, {0xBF, 0xC1, 0xC0}},
        {"two equal bytes are a run", {7, 7, 8}, {0xC2, 7, 8}},
        {"a run of exactly 63", Bytes(63, 0xAA), {0xFF, 0xAA}},
        {"64 bytes: 63 and a lone one", Bytes(64, 0x11), {0xFF, 0x11, 0x11}},
    };
    for (const Case& c : cases) {
        Bytes out(2 * c.row.size());
        out.resize(encodePcxRow(c.row.data(), c.row.size(), out.data()));
        EXPECT_EQ(out, c.encoded) << c.what;
    }
    // The worst case, alternating bytes of C0h and above, doubles the row.
    Bytes row(80);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(0xC0 + i % 2);
    Bytes out(160);
    EXPECT_EQ(encodePcxRow(row.data(), row.size(), out.data()), 160u);
}

// Decodes the rows of a PCX file (the standard scheme, independent of the writer).
Bytes decodePcx(const Bytes& f, std::size_t rowBytes, std::size_t rows) {
    Bytes data;
    std::size_t i = 128;
    while (data.size() < rowBytes * rows && i < f.size()) {
        const uint8_t c = f[i++];
        if ((c & 0xC0) == 0xC0 && i < f.size())
            data.insert(data.end(), c & 0x3F, f[i++]);
        else
            data.push_back(c);
    }
    return data;
}

TEST_F(PcxFiles, HeaderOf640x350With16Colours) {
    bootMode(settings::Adapter::ega, 4);
    drawPicture();
    ASSERT_EQ(convertTo(18, 0, "D:\\EGA.PCX").error, 0);
    const Bytes f = read("EGA.PCX");
    ASSERT_GT(f.size(), 128u);
    EXPECT_EQ(f[0], 0x0A);
    EXPECT_EQ(f[1], 5);  // version 5, with the palette
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 1);  // bit per pixel and plane
    const unsigned words[] = {0, 0, 639, 349, 640, 350};
    for (std::size_t i = 0; i < std::size(words); ++i) EXPECT_EQ(le16(f, 4 + 2 * i), words[i]) << i;
    // The default EGA palette, register 14h for brown, 39h for light blue.
    const uint8_t brown[3] = {0xAA, 0x55, 0x00}, lightBlue[3] = {0x55, 0x55, 0xFF};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(f[16 + 3 * 6 + c], brown[c]) << c;
        EXPECT_EQ(f[16 + 3 * 9 + c], lightBlue[c]) << c;
        EXPECT_EQ(f[16 + 3 * 0 + c], 0) << c;
        EXPECT_EQ(f[16 + 3 * 15 + c], 0xFF) << c;
    }
    EXPECT_EQ(f[64], 0);
    EXPECT_EQ(f[65], 4);
    EXPECT_EQ(le16(f, 66), 80u);
    EXPECT_TRUE(std::all_of(f.begin() + 68, f.begin() + 128, [](uint8_t b) { return b == 0; }));

    // The palette as it is set, colour 0 included.
    gfx::setpalette(0, 0x09);   // strong and weak blue
    gfx::setpalette(15, 0x24);  // strong and weak red
    ASSERT_EQ(convertTo(18, 0, "D:\\EGA2.PCX").error, 0);
    const Bytes g = read("EGA2.PCX");
    EXPECT_EQ(Bytes(g.begin() + 16, g.begin() + 19), (Bytes{0, 0, 0xFF}));
    EXPECT_EQ(Bytes(g.begin() + 61, g.begin() + 64), (Bytes{0xFF, 0, 0}));
}

TEST_F(PcxFiles, HeaderOfHercules) {
    bootMode(settings::Adapter::hercules, 6);
    drawPicture();
    ASSERT_EQ(convertTo(18, 0, "D:\\HERC.PCX").error, 0);
    const Bytes f = read("HERC.PCX");
    ASSERT_GT(f.size(), 128u);
    EXPECT_EQ(f[1], 3);  // version 3: no palette
    EXPECT_EQ(f[3], 1);
    EXPECT_EQ(le16(f, 8), 719u);
    EXPECT_EQ(le16(f, 10), 347u);
    EXPECT_EQ(le16(f, 12), 720u);
    EXPECT_EQ(le16(f, 14), 348u);
    EXPECT_TRUE(std::all_of(f.begin() + 16, f.begin() + 64, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(f[65], 1);
    EXPECT_EQ(le16(f, 66), 90u);
}

// The screen pixel a PCX of the current mode should hold at (x, y): the stereogram, with
// the cut-in fusion blocks as colour 0 when `dots`.
uint8_t expectedPcxColour(const Bytes& shown, int x, int y, bool dots) {
    const StereoPass& p = stereoPass;
    if (dots && y < p.fusionLength / 2) {
        const int x0 = p.stripWidth * p.fusionStrip + p.fusionColumn;
        if ((x >= x0 && x < x0 + p.fusionWidth) || (x >= x0 + p.stripWidth && x < x0 + p.stripWidth + p.fusionWidth)) return 0;
    }
    return shown[static_cast<std::size_t>(y * screen_width() + x)];
}

TEST_F(PcxFiles, ViewersShowTheScreenInEveryMode) {
    for (const ModeCase& m : all_modes) {
        bootMode(m.adapter, m.mode);
        drawPicture();
        const int w = screen_width(), h = screen_height();
        const bool oneBit = video_bits_per_pixel() == 1;
        for (int dots : {0, 1}) {
            const std::string label = std::string(m.what) + (dots ? ", fusion blocks" : "");
            const FileRun r = convertTo(18, dots, "D:\\VIEW.PCX");
            ASSERT_EQ(r.error, 0) << label;
            EXPECT_TRUE(r.heapBack) << label;
            ASSERT_EQ(r.messages, 0) << label;
            EXPECT_EQ(folder(), std::vector<std::string>{"VIEW.PCX"}) << label;  // no temporary file left
            const std::string file = hostFile("VIEW.PCX");

            // The colour numbers: the screen memory bytes, plane after plane.
            const Bytes f = read("VIEW.PCX");
            const unsigned planes = f[65], perPlane = le16(f, 66), bits = f[3];
            const Bytes data = decodePcx(f, planes * perPlane, static_cast<std::size_t>(h));
            ASSERT_EQ(data.size(), std::size_t{planes} * perPlane * h) << label;
            int wrongNumbers = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    unsigned v = 0;
                    for (unsigned k = 0; k < planes; ++k) {
                        const uint8_t b = data[(y * planes + k) * perPlane + x * bits / 8];
                        const unsigned field = b >> (8 - bits - (x * bits) % 8) & ((1u << bits) - 1);
                        v |= field << (k * bits);
                    }
                    wrongNumbers += v != expectedPcxColour(r.screen, x, y, dots);
                }
            EXPECT_EQ(wrongNumbers, 0) << label;

            // netpbm shows the screen's colours.
            const std::vector<uint32_t> pnm = netpbmPixels("pcxtoppm '" + file + "' | pamdepth 255", w, h, dir.path());
            ASSERT_EQ(pnm.size(), static_cast<std::size_t>(w) * h) << label;
            // ImageMagick too, except that it shows a one-bit picture as ink on paper
            // whatever its palette: set bits black, clear bits white.
            std::string warnings;
            const std::vector<uint32_t> im = imageMagickPixels(file, w, h, dir.path(), &warnings);
            ASSERT_EQ(im.size(), static_cast<std::size_t>(w) * h) << label << ": " << warnings;
            int wrongPnm = 0, wrongIm = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t v = expectedPcxColour(r.screen, x, y, dots);
                    const std::size_t i = static_cast<std::size_t>(y * w + x);
                    wrongPnm += pnm[i] != vga::rgb_of(v);
                    wrongIm += im[i] != (oneBit ? (v & 1 ? 0x000000u : 0xFFFFFFu) : vga::rgb_of(v));
                }
            EXPECT_EQ(wrongPnm, 0) << label;
            EXPECT_EQ(wrongIm, 0) << label;
            ASSERT_TRUE(dos::remove("D:\\VIEW.PCX"));
        }
    }
}

TEST_F(PcxFiles, FourColourCgaKeepsItsColourNumbersAndColours) {
    // Pixels of colours 1 and 2 must not change places: the two bits of a pixel are
    // stored high bit first, as in the CGA's own screen memory.
    bootMode(settings::Adapter::cga, 0);
    drawPicture();
    const FileRun r = convertTo(18, 0, "D:\\CGA.PCX");
    ASSERT_EQ(r.error, 0);
    const Bytes f = read("CGA.PCX");
    EXPECT_EQ(f[3], 2);
    EXPECT_EQ(f[65], 1);
    EXPECT_EQ(le16(f, 66), 80u);
    // The palette the screen shows: black, light cyan, light magenta, white.
    const Bytes palette(f.begin() + 16, f.begin() + 28);
    EXPECT_EQ(palette, (Bytes{0, 0, 0, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF}));
    const Bytes data = decodePcx(f, 80, 200);
    ASSERT_EQ(data.size(), 80u * 200);
    int wrong = 0;
    for (int i = 0; i < 320 * 200; ++i)
        wrong += (data[static_cast<std::size_t>(i / 4)] >> (6 - 2 * (i % 4)) & 3) != r.screen[static_cast<std::size_t>(i)];
    EXPECT_EQ(wrong, 0);
}

}  // namespace
