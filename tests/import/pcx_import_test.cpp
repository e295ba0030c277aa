// Pictures opened by the import on the in-process virtual PC: each supported format in
// its mode with the colours ImageMagick reads from the same file, the palette taken
// over or not, and every kind of file that cannot be shown, with its message and the
// previous mode back.
#include <gtest/gtest.h>

#include <tuple>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/colormap.h"
#include "import/pcx_import_state.h"
#include "platform/heap/heap.h"
#include "tests/import/pcx_fixture.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

using namespace pcx_test;
using settings::Adapter;

// The colours of CGA palette 1 in the 320 x 200 mode, as a monitor shows them; a test
// picture carries them in its header so that ImageMagick gives the same colours.
constexpr uint8_t cga_colours[12] = {0, 0, 0, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF};

struct Format {
    const char* name;
    int width, height, planes, bitsPerPixel, bytesPerLine;
};
const Format formats[] = {
    {"320 x 200 x 4", 320, 200, 1, 2, 80},     {"640 x 200 x 2", 640, 200, 1, 1, 80},
    {"640 x 200 x 16", 640, 200, 4, 1, 320},   {"640 x 350 x 16", 640, 350, 4, 1, 80},
    {"640 x 350, 160 a line", 640, 350, 4, 1, 160}, {"640 x 350, 320 a line", 640, 350, 4, 1, 320},
    {"640 x 480 x 16", 640, 480, 4, 1, 80},    {"640 x 480, 320 a line", 640, 480, 4, 1, 320},
    {"720 x 348 mono", 720, 348, 1, 1, 90},
};
static_assert(std::size(formats) == 9);

Picture pictureOf(const Format& f, unsigned seed) {
    Picture p = randomPicture(f.width, f.height, f.planes, f.bitsPerPixel, f.bytesPerLine, seed);
    if (f.bitsPerPixel == 2) std::copy(std::begin(cga_colours), std::end(cga_colours), p.palette.begin());
    return p;
}

class PcxImportTest : public PcxTest {
protected:
    void TearDown() override {
        closePcxFile();
        PcxTest::TearDown();
    }

    // What the screen shows for the picture, pixel by pixel: the colour numbers of the
    // file in video memory, and on a snapshot the colours ImageMagick reads from the
    // file (it reads a one-bit PCX with set bits black; the PC shows them white).
    void expectPictureShown(const Picture& p, const std::string& path, bool paletteColours, const std::string& what) {
        const std::vector<uint8_t> shown = screen();
        const int w = vga::geometry().width, h = vga::geometry().height;
        ASSERT_EQ(w, p.width) << what;
        script("snap " + dir.file("shown.png") + "\nkey Enter\n");
        read_key();
        const std::optional<PngImage> shot = read_png(dir.file("shown.png"));
        ASSERT_TRUE(shot) << what;
        ASSERT_EQ(shot->width, w) << what;
        ASSERT_EQ(shot->height, h) << what;
        const auto judged = decodeWithImageMagick(path, p.width, p.height);
        ASSERT_TRUE(judged.has_value()) << what << ": ImageMagick could not read the file";
        int wrongNumbers = 0, wrongColours = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int source = std::min(y, p.height - 1);  // rows below repeat the last
                const std::size_t i = static_cast<std::size_t>(source) * p.width + x;
                wrongNumbers += shown[static_cast<std::size_t>(y) * w + x] != p.index[i];
                uint32_t expected = (*judged)[i];
                if (p.planes * p.bitsPerPixel == 1) expected = expected == 0 ? 0xFFFFFF : 0x000000;
                if (p.planes == 4 && !paletteColours) expected = standard_colours[p.index[i]];
                wrongColours += shot->at(x, y) != expected;
            }
        EXPECT_EQ(wrongNumbers, 0) << what;
        EXPECT_EQ(wrongColours, 0) << what;
        // Nothing lands past the last row of the screen.
        int beyond = 0;
        for (int i = w * h; i < vga::max_width * vga::max_height; ++i) beyond += vga::pixels()[i] != 0;
        EXPECT_EQ(beyond, 0) << what;
    }
};

TEST_F(PcxImportTest, EachFormatOpensInItsModeWithItsColours) {
    struct Case {
        int format;
        Adapter adapter;
        int startMode;
        int mode;  // the picture's mode, or -1: message 8 and the start mode kept
    };
    const Case cases[] = {
        {0, Adapter::vga, 5, 0},  {0, Adapter::cga, 1, 0},  {1, Adapter::vga, 5, 1},  {1, Adapter::mcga, 0, 1},
        {2, Adapter::vga, 5, -1}, {2, Adapter::ega, 4, -1}, {3, Adapter::vga, 5, 4},  {3, Adapter::ega, 1, 4},
        {4, Adapter::vga, 5, 4},  {5, Adapter::vga, 4, 4},  {5, Adapter::ega, 4, 4},  {6, Adapter::vga, 4, 5},
        {6, Adapter::ega, 4, -1}, {7, Adapter::vga, 5, 5},  {8, Adapter::hercules, 6, 6}, {8, Adapter::vga, 5, -1},
        {0, Adapter::hercules, 6, -1},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        const Format& f = formats[c.format];
        const std::string what = std::string(f.name) + " on adapter " + std::to_string(static_cast<int>(c.adapter));
        start(machine(c.adapter, c.startMode));
        const Picture p = pictureOf(f, ++seed);
        const std::string name = put("PICTURE.PCX", encode(p, seed));
        const bool asked = c.mode >= 4;  // the EGA and VGA drivers ask about the palette
        if (c.mode < 0)
            photographNext("message.png");
        else if (asked)
            photographNext("question.png");
        int driver = 0, driverMode = 0;
        const int loaded = load(name, &driver, &driverMode);
        int startDriver = 0, startDriverMode = 0;
        mode_driver(c.startMode, &startDriver, &startDriverMode);
        EXPECT_EQ(driver, startDriver) << what;
        EXPECT_EQ(driverMode, startDriverMode) << what;
        if (c.mode < 0) {
            EXPECT_EQ(loaded, 0) << what;
            EXPECT_TRUE(photoShows("message.png", "cannot be displayed  ")) << what;
            EXPECT_EQ(current_mode_number(), c.startMode) << what;
        } else {
            ASSERT_EQ(loaded, 1) << what;
            EXPECT_EQ(current_mode_number(), c.mode) << what;
            if (asked) {
                EXPECT_TRUE(photoShows("question.png", "palette?  Doing so may  ")) << what;
            }
            expectPictureShown(p, pictures.file("PICTURE.PCX"), true, what);
        }
        closePcxFile();
    }
}

TEST_F(PcxImportTest, RunsThatStopAtEveryPlaneDecodeTheSame) {
    start(machine(Adapter::vga, 5));
    Picture p = pictureOf(formats[3], 77);
    p.runsAcrossPlanes = false;
    p.version = 3;  // no question, the mode's colours
    const std::string name = put("PLANES.PCX", encode(p));
    ASSERT_EQ(load(name), 1);
    expectPictureShown(p, pictures.file("PLANES.PCX"), false, "runs within planes");
}

TEST_F(PcxImportTest, ThePaletteQuestionOnVga) {
    struct Case {
        const char* answer;
        const char* keys;
        int loaded;
        bool paletteColours;
    };
    const Case cases[] = {
        {"Yes", "key Enter\n", 1, true},
        {"No", "key Tab\nkey Enter\n", 1, false},
        {"Cancel", "key Esc\n", 0, false},
    };
    for (const Case& c : cases) {
        start(machine(Adapter::vga, 5));
        std::array<std::array<uint8_t, 3>, 16> dacBefore;
        for (int i = 0; i < 16; ++i) dacBefore[static_cast<std::size_t>(i)] = vga::dac(i);
        const Picture p = pictureOf(formats[3], 5);
        const std::string name = put("PALETTE.PCX", encode(p));
        photographNext("question.png", c.keys);
        int driver = 0, driverMode = 0;
        ASSERT_EQ(load(name, &driver, &driverMode), c.loaded) << c.answer;
        EXPECT_TRUE(photoShows("question.png", "palette?  Doing so may  ")) << c.answer;
        if (c.loaded) {
            EXPECT_EQ(current_mode_number(), 4);
            // The colour numbers, and so the levels, are the same either way.
            expectPictureShown(p, pictures.file("PALETTE.PCX"), c.paletteColours, c.answer);
            for (int i = 0; i < 16; ++i) {
                // Yes: palette register i selects colour register i, which holds the
                // file's colour at six bits a component.
                if (c.paletteColours) {
                    EXPECT_EQ(vga::palette_register(i), i) << c.answer;
                    const auto dac = vga::dac(i);
                    for (int k = 0; k < 3; ++k) EXPECT_EQ(dac[static_cast<std::size_t>(k)], p.palette[static_cast<std::size_t>(3 * i + k)] >> 2);
                } else {
                    EXPECT_EQ(vga::dac(i), dacBefore[static_cast<std::size_t>(i)]) << c.answer;
                }
            }
            // As the command ends: the colour registers and the mode come back.
            PcxImport& s = pcxImport();
            EXPECT_EQ(s.dacChanged, c.paletteColours ? 1 : 0);
            if (s.dacChanged) restorePcxColourRegisters(s);
            set_video_mode(driver, driverMode, nullptr);
        } else {
            EXPECT_TRUE(screenIsBlank()) << c.answer;
        }
        EXPECT_EQ(current_mode_number(), 5) << c.answer;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(vga::dac(i), dacBefore[static_cast<std::size_t>(i)]) << c.answer << " " << i;
            EXPECT_EQ(vga::rgb_of(static_cast<uint8_t>(i)), standard_colours[static_cast<std::size_t>(i)]) << c.answer << " " << i;
        }
        closePcxFile();
    }
}

TEST_F(PcxImportTest, TheColourRegistersComeBackAsTheyWereFound) {
    // The picture's mode is the one in use, so its colour registers are not reset by a
    // switch: whatever they held before comes back, each register its own.
    start(machine(Adapter::vga, 4));
    for (int i = 0; i < 16; ++i) vga::set_dac(i, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(40 - i), static_cast<uint8_t>(3 * i));
    const Picture p = pictureOf(formats[3], 12);
    photographNext("question.png");
    int driver = 0, driverMode = 0;
    ASSERT_EQ(load(put("DAC.PCX", encode(p)), &driver, &driverMode), 1);
    EXPECT_EQ(vga::dac(0), (std::array<uint8_t, 3>{static_cast<uint8_t>(p.palette[0] >> 2), static_cast<uint8_t>(p.palette[1] >> 2),
                                                   static_cast<uint8_t>(p.palette[2] >> 2)}));
    restorePcxColourRegisters(pcxImport());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(vga::dac(i), (std::array<uint8_t, 3>{static_cast<uint8_t>(i + 1), static_cast<uint8_t>(40 - i), static_cast<uint8_t>(3 * i)})) << i;
    // And the mode's own palette registers: the standard colours.
    constexpr uint8_t standard_registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vga::palette_register(i), standard_registers[i]) << i;
    // Shown again and restored again: still the registers as found.
    ASSERT_EQ(showPcxAgain(), 1);
    restorePcxColourRegisters(pcxImport());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(vga::dac(i), (std::array<uint8_t, 3>{static_cast<uint8_t>(i + 1), static_cast<uint8_t>(40 - i), static_cast<uint8_t>(3 * i)})) << i;
}

TEST_F(PcxImportTest, ThePaletteOnAnEgaGoesToThePaletteRegisters) {
    start(machine(Adapter::ega, 4));
    Picture p = pictureOf(formats[3], 9);
    // Components on every side of the EGA's steps: below 64 nothing, then the weak bit,
    // the strong bit, and both from 192 on.
    const uint8_t components[16][3] = {
        {0, 63, 64},    {127, 128, 191}, {192, 255, 0},  {63, 0, 0},    {0, 64, 0},    {0, 0, 128},
        {191, 191, 191}, {255, 255, 255}, {100, 150, 200}, {10, 70, 130}, {255, 0, 255}, {64, 64, 64},
        {128, 0, 63},   {0, 192, 127},  {1, 2, 3},      {200, 100, 50},
    };
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) p.palette[static_cast<std::size_t>(3 * i + k)] = components[i][k];
    const std::string name = put("EGA.PCX", encode(p));
    photographNext("question.png");
    ASSERT_EQ(load(name), 1);
    auto step = [](int v) { return v < 64 ? 0 : v < 128 ? 1 : v < 192 ? 2 : 3; };
    for (int i = 0; i < 16; ++i) {
        // rgbRGB: the weak bits are 5, 4, 3 and the strong bits 2, 1, 0.
        const int r = step(components[i][0]), g = step(components[i][1]), b = step(components[i][2]);
        const int expected = (r & 1) << 5 | (g & 1) << 4 | (b & 1) << 3 | (r >> 1) << 2 | (g >> 1) << 1 | (b >> 1);
        EXPECT_EQ(vga::palette_register(i), expected) << i;
    }
    EXPECT_EQ(pcxImport().paletteUsed, 1);
    EXPECT_EQ(pcxImport().dacChanged, 0);
}

TEST_F(PcxImportTest, AVersionThreeFileIsNeverAskedAbout) {
    start(machine(Adapter::vga, 5));
    Picture p = pictureOf(formats[6], 11);
    p.version = 3;
    const std::string name = put("OLD.PCX", encode(p));
    // A line that only a wait for the user would carry out.
    script("snap " + dir.file("asked.png") + "\n");
    ASSERT_EQ(load(name), 1);
    EXPECT_FALSE(photoTaken("asked.png"));
    EXPECT_EQ(pcxImport().paletteUsed, 0);
    expectPictureShown(p, pictures.file("OLD.PCX"), false, "version 3");
}

TEST_F(PcxImportTest, TallerAndShorterPicturesFillTheScreen) {
    // 640 x 360 shows its first 350 rows; 640 x 300 repeats its last row below.
    for (int height : {360, 300, 366}) {
        start(machine(Adapter::vga, 5));
        Picture p = randomPicture(640, height, 4, 1, 80, static_cast<unsigned>(height));
        p.version = 3;
        const std::string name = put("SIZE.PCX", encode(p));
        ASSERT_EQ(load(name), 1) << height;
        EXPECT_EQ(current_mode_number(), 4) << height;
        expectPictureShown(p, pictures.file("SIZE.PCX"), false, std::to_string(height) + " rows");
        closePcxFile();
    }
}

TEST_F(PcxImportTest, ATallerPictureIsReadOnlyAsFarAsTheScreenGoes) {
    start(machine(Adapter::vga, 5));
    // Ymax says 360 rows, but the data holds only the 350 the screen shows.
    Picture p = randomPicture(640, 360, 4, 1, 80, 99);
    p.version = 3;
    Picture shown = p;
    shown.height = 350;
    shown.index.resize(640 * 350);
    Bytes file = header(p);
    const Bytes rows = encode(shown);
    file.insert(file.end(), rows.begin() + 128, rows.end());
    ASSERT_EQ(load(put("TALL.PCX", file)), 1);
    put("SHOWN.PCX", rows);  // the rows shown, as a whole file for ImageMagick
    expectPictureShown(shown, pictures.file("SHOWN.PCX"), false, "350 of 360 rows");
}

TEST_F(PcxImportTest, FilesThatCannotBeShownGiveTheirMessageAndKeepTheMode) {
    struct Case {
        const char* name;
        Bytes file;
        const char* line;  // a line of the message expected
    };
    Picture good = pictureOf(formats[3], 21);
    good.version = 3;
    const Bytes whole = encode(good);
    Bytes truncated(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
    Bytes shortHeader(whole.begin(), whole.begin() + 100);
    // One colour: every row's data are the same bytes, so that a reader that went on past
    // the end of the file with bytes it had read before would find whole rows there.
    Picture flat = good;
    std::fill(flat.index.begin(), flat.index.end(), uint8_t{0});
    const Bytes flatFile = encode(flat);
    const std::size_t flatRowBytes = (flatFile.size() - 128) / 350;
    const Bytes flatHalf(flatFile.begin(), flatFile.begin() + static_cast<long>(128 + 175 * flatRowBytes));
    // Cut before the planes and the bytes a line, on a fresh buffer.
    Bytes headerWithoutPlanes(whole.begin(), whole.begin() + 60);
    Bytes notPcx = whole;
    notPcx[0] = 0x0B;
    Picture clip = good;
    clip.xmin = 8;
    Picture clipY = good;
    clipY.ymin = 1;
    Picture wide = pictureOf(formats[6], 22);
    wide.bytesPerLine = 85;
    Picture absurd = good;
    Bytes absurdFile = encode(absurd);
    for (int at : {8, 9, 10, 11}) absurdFile[static_cast<std::size_t>(at)] = 0xFF;
    // A run in the data that goes past the end of a row.
    Bytes runPast = header(good);
    for (int i = 0; i < 5; ++i) runPast.insert(runPast.end(), {0xFF, 0x00});  // 5 x 63 bytes of 320
    runPast.insert(runPast.end(), {0xC6, 0x00});                              // 6 more: 321
    const Case cases[] = {
        {"a header cut at byte 60", headerWithoutPlanes, "incomplete or has  "},
        {"data that ends early", truncated, "incomplete or has  "},
        {"uniform data that end after a whole row", flatHalf, "incomplete or has  "},
        {"a header cut short", shortHeader, "incomplete or has  "},
        {"an empty file", {}, "incomplete or has  "},
        {"a run past the row's end", runPast, "incomplete or has  "},
        {"not a PCX file", notPcx, "not appear to be a  "},
        {"a clip (Xmin)", encode(clip), "PCC file, which is  "},
        {"a clip (Ymin)", encode(clipY), "PCC file, which is  "},
        {"85 bytes a line", encode(wide), "a resolution of 640x480"},
        {"65535 x 65535", absurdFile, "a resolution of 5536x5536"},
    };
    for (const Case& c : cases) {
        start(machine(Adapter::vga, 5));
        const uint32_t freeBefore = heap::free_above_top();
        const std::string name = put("BAD.PCX", c.file);
        photographNext("message.png");
        EXPECT_EQ(load(name), 0) << c.name;
        EXPECT_TRUE(photoShows("message.png", c.line)) << c.name;
        EXPECT_EQ(current_mode_number(), 5) << c.name;
        EXPECT_TRUE(screenIsBlank()) << c.name;
        closePcxFile();
        EXPECT_EQ(heap::free_above_top(), freeBefore) << c.name;
    }
}

TEST_F(PcxImportTest, TheSizeInMessageSevenIsTheFilesEachTime) {
    start(machine(Adapter::vga, 5));
    for (int width : {641, 1024, 300}) {
        Picture p = randomPicture(width, 123, 4, 1, 80, 3);
        const std::string name = put("SIZE.PCX", encode(p));
        photographNext("message.png");
        EXPECT_EQ(load(name), 0);
        const std::string line = "a resolution of " + std::to_string(width) + "x123";
        EXPECT_STREQ(message_line(7, 1), line.c_str());
        EXPECT_TRUE(photoShows("message.png", line)) << line;
        closePcxFile();
    }
}

TEST_F(PcxImportTest, ANameWithoutExtensionTriesPcxFirst) {
    start(machine(Adapter::vga, 5));
    Picture withExtension = pictureOf(formats[3], 31);
    withExtension.version = 3;
    Picture plain = pictureOf(formats[6], 32);
    plain.version = 3;
    put("SCENE.PCX", encode(withExtension));
    put("SCENE", encode(plain));
    put("ONLY", encode(plain));
    put("DATA.DAT", encode(plain));
    put("DATA.DAT.PCX", encode(withExtension));  // never tried: the name has an extension

    ASSERT_EQ(load("D:\\scene"), 1);
    EXPECT_EQ(current_mode_number(), 4);  // SCENE.PCX, not SCENE
    closePcxFile();
    ASSERT_EQ(load("D:\\ONLY"), 1);
    EXPECT_EQ(current_mode_number(), 5);
    closePcxFile();
    ASSERT_EQ(load("D:\\DATA.DAT"), 1);
    EXPECT_EQ(current_mode_number(), 5);
    closePcxFile();

    const uint32_t freeBefore = heap::free_above_top();
    photographNext("message.png");
    EXPECT_EQ(openPcxFile("D:\\NOWHERE"), 0);
    EXPECT_TRUE(photoShows("message.png", "open that file  "));
    EXPECT_EQ(heap::free_above_top(), freeBefore);
}

TEST_F(PcxImportTest, NoMemoryForTheBuffers) {
    start(machine(Adapter::vga, 5));
    put("P.PCX", encode(pictureOf(formats[3], 1)));
    // Everything taken but one block of 1024 bytes: the header fits, the row does not.
    std::vector<void*> taken;
    while (void* b = heap::alloc(1024)) taken.push_back(b);
    ASSERT_FALSE(taken.empty());
    heap::free(taken.back());
    taken.pop_back();
    photographNext("message.png");
    EXPECT_EQ(openPcxFile("D:\\P.PCX"), 0);
    EXPECT_TRUE(photoShows("message.png", "memory to do this  "));
    // The header's block was given back.
    void* again = heap::alloc(1024);
    EXPECT_NE(again, nullptr);
    heap::free(again);
    for (void* b : taken) heap::free(b);
}

TEST_F(PcxImportTest, ThePcxMenuNeedsTheScreenUnderItSaved) {
    start(machine(Adapter::vga, 5));
    Picture p = pictureOf(formats[3], 2);
    p.version = 3;
    ASSERT_EQ(load(put("M.PCX", encode(p))), 1);
    std::vector<void*> taken;
    while (void* b = heap::alloc(1024)) taken.push_back(b);
    photographNext("message.png");
    int selection = 3;
    EXPECT_EQ(runPcxMenu(&selection), 0);
    EXPECT_TRUE(photoShows("message.png", "memory to do this  "));
    EXPECT_EQ(selection, 3);
    for (void* b : taken) heap::free(b);
    // With the memory back the menu opens over the picture and gives it back on Esc.
    const std::vector<uint8_t> picture = screen();
    script("snap " + dir.file("menu.png") + "\nkey Down\nkey Esc\n");
    EXPECT_EQ(runPcxMenu(&selection), 0);
    EXPECT_TRUE(photoShows("menu.png", "PCX Menu"));
    EXPECT_EQ(screen(), picture);
    EXPECT_EQ(selection, 4);
    // Keys typed before the menu opens do not reach it.
    keys({KEY_ESC, KEY_ESC});
    script("key Down\nkey Enter\n");
    EXPECT_EQ(runPcxMenu(&selection), 1);
    EXPECT_EQ(selection, 5);
}

TEST_F(PcxImportTest, ShownAgainAfterTheScreenWasOverwritten) {
    start(machine(Adapter::vga, 5));
    const Picture p = pictureOf(formats[6], 41);
    const std::string name = put("AGAIN.PCX", encode(p));
    photographNext("question.png");
    ASSERT_EQ(load(name), 1);
    const std::vector<uint8_t> first = screen();
    // A conversion leaves other pixels and the mode's own colours.
    std::fill(vga::pixels(), vga::pixels() + first.size(), 9);
    restorePcxColourRegisters(pcxImport());
    ASSERT_EQ(showPcxAgain(), 1);
    EXPECT_EQ(screen(), first);
    expectPictureShown(p, pictures.file("AGAIN.PCX"), true, "shown again");
    ASSERT_EQ(showPcxAgain(), 1);
    EXPECT_EQ(screen(), first);
}

// The host's open files of this process.
int openFiles() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST_F(PcxImportTest, AnImportGivesBackAllItsMemoryAndItsFile) {
    start(machine(Adapter::vga, 5));
    const uint32_t freeBefore = heap::free_above_top();
    const std::string name = put("MEM.PCX", encode(pictureOf(formats[7], 51)));
    photographNext("question.png");  // the script is a file the host keeps open
    const int filesBefore = openFiles();
    ASSERT_EQ(load(name), 1);
    EXPECT_LT(heap::free_above_top(), freeBefore);
    closePcxFile();
    EXPECT_EQ(heap::free_above_top(), freeBefore);
    EXPECT_EQ(openFiles(), filesBefore);
    closePcxFile();  // a second close does nothing
    EXPECT_EQ(heap::free_above_top(), freeBefore);
    // The opening picture's import too, also when the program file cannot be opened.
    EXPECT_EQ(showEmbeddedPicture([](int) { return 1; }), 1);
    EXPECT_EQ(heap::free_above_top(), freeBefore);
    EXPECT_EQ(openFiles(), filesBefore);
    programPath = "C:\\GONE\\QMX_DEMO.EXE";
    EXPECT_EQ(showEmbeddedPicture([](int) { return 1; }), 0);
    EXPECT_EQ(heap::free_above_top(), freeBefore);
    EXPECT_EQ(openFiles(), filesBefore);
}

TEST_F(PcxImportTest, ThePointerIsHiddenWhileThePictureIsDrawnAndShownAgainAfter) {
    Machine m = machine(Adapter::vga, 5);
    m.mouse = settings::MouseKind::two_buttons;
    start(m);
    ASSERT_EQ(mouse_in_use(), 1);
    const int hidden = mouse_hide_count();
    Picture p = levelPicture();
    p.version = 3;
    ASSERT_EQ(load(put("MOUSE.PCX", encode(p))), 1);
    EXPECT_EQ(mouse_hide_count(), hidden);
    ASSERT_EQ(showPcxAgain(), 1);
    EXPECT_EQ(mouse_hide_count(), hidden);
    script("key Enter\n");
    ASSERT_EQ(makeFromPcx(0), 1);
    EXPECT_EQ(mouse_hide_count(), hidden);
    closePcxFile();
    EXPECT_EQ(showEmbeddedPicture([](int) { return mouse_hide_count(); }), hidden);
    EXPECT_EQ(mouse_hide_count(), hidden);
}

TEST_F(PcxImportTest, TheImportTakesItsOwnCopiesOfTheSettings) {
    start(machine(Adapter::vga, 5));
    config.outputFormat = 21;
    config.toPrinter = 1;
    config.scaleToFit = 1;
    config.fusionDots = 1;
    config.interocular = 2;
    config.monochrome = 1;
    setDefaultColorMap(config.colorMap, 16);
    config.colorMap.level[3] = 9;
    // A 4-colour picture: the import's map becomes the default for 4 colours.
    Picture p = pictureOf(formats[0], 61);
    const std::string name = put("CGA.PCX", encode(p));
    ASSERT_EQ(load(name), 1);
    const PcxImport& s = pcxImport();
    // format, to the printer, scale to fit, fusion dots, interocular distance, monochrome
    EXPECT_EQ(std::tuple(s.outputFormat, s.toPrinter, s.scaleToFit, s.fusionDots, s.interocular, s.monochrome),
              std::tuple(21, 1, 1, 1, 2, 1));
    ColorMap four;
    setDefaultColorMap(four, 4);
    EXPECT_EQ(std::vector<int8_t>(s.colorMap.level, s.colorMap.level + 16), std::vector<int8_t>(four.level, four.level + 16));
    EXPECT_EQ(s.colorMap.quantumShift, four.quantumShift);
    // The settings record itself is untouched.
    EXPECT_EQ(config.colorMap.level[3], 9);
    EXPECT_EQ(config.colorMap.quantumShift, 0);
}

}  // namespace
