// tessarix against the workshop itself: the same PCX picture, settings and seed, once
// through the workshop run headless with a script (Import a PCX File, the palette
// question answered No, then Output Options and Make, or the preview) and once through
// tessarix.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "core/colormap.h"
#include "core/config.h"
#include "tests/cli/cli_fixture.h"
#include "tests/import/pcx_builder.h"
#include "tests/support/settings_file.h"

namespace {

namespace fs = std::filesystem;

// The workshop's clock at start-up, and the seed it takes from it: the Unix second of
// that time (tessarix's --seed), computed here by the C library.
constexpr const char* workshop_time = "1994-03-15T10:20:30";
uint32_t workshopSeed() {
    std::tm t{};
    t.tm_year = 1994 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 15;
    t.tm_hour = 10;
    t.tm_min = 20;
    t.tm_sec = 30;
    return static_cast<uint32_t>(timegm(&t));
}

struct Settings {
    bool fusionDots = false, scaleToFit = false, monochrome = false;
    bool absolute = false;  // the colour map: absolute, or the default (relative)
};

// The program file in a folder of its own (its drive C:), with a settings file of the
// default colour map (or the absolute one), the preview as the output, files rather
// than the printer, and the given switches.
class Workshop {
public:
    TempDir dir;

    explicit Workshop(const Settings& s) {
        copy_program_to(dir.file("QMX_DEMO.EXE"));
        Config c = bare_settings();
        setDefaultColorMap(c.colorMap, 16);
        c.colorMap.relative = s.absolute ? 0 : 1;
        c.videoMode = 5;
        c.outputFormat = 0;
        c.toPrinter = 0;
        c.interocular = 1;
        c.fusionDots = s.fusionDots;
        c.scaleToFit = s.scaleToFit;
        c.monochrome = s.monochrome;
        write_settings_file(dir, c);
    }

    // From the opening screen to the PCX Menu with PICTURE.PCX on the screen in the
    // mode's own colours (the palette question answered No); then `keys` in the menu;
    // then back to the main menu and Quit.
    ProgramRun run(const std::string& keys) const {
        const std::string script = program_script(
            "key Esc\nkey Down x9\nkey Enter\nkey Esc\ntype \"picture\"\nkey Enter\nkey Down\nkey Enter\n" + keys +
            "key Esc\nkey End\nkey Enter\nkey 'n'\n");
        dir.write("script.txt", script);
        return run_program({dir.file("QMX_DEMO.EXE")},
                           {{"QMX_INPUT", dir.file("script.txt")}, {"QMX_SNAPSHOTS", dir.path()}, {"QMX_MOUSE", "none"},
                            {"QMX_TIME", workshop_time}},
                           dir.path());
    }
};

// A picture of one of the two 16-colour layouts the palette question is asked for.
// For the absolute map, colour noise in every colour between bands of large areas; for
// the relative map, where each colour is a step from the one above, areas whose steps
// stay within the levels the map allows (0 around 3, 6 and 14, which is level -2).
pcx_test::Picture picture(int height, bool absolute) {
    if (absolute) {
        pcx_test::Picture p = pcx_test::randomPicture(640, height, 4, 1, 80, 11);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 640; ++x)
                if (y % 60 >= 20)
                    p.index[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] = static_cast<uint8_t>((x / 90 + y / 60) % 16);
        return p;
    }
    pcx_test::Picture p = pcx_test::levelPicture();
    p.height = height;
    p.index.assign(static_cast<std::size_t>(640 * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t c = 0;
            if (x >= 100 && x < 300 && y >= height / 9 && y < height * 4 / 7) c = 3;
            if (y >= height * 5 / 7 && y < height * 9 / 10) c = 14;
            if (x >= 400 && x < 560 && y >= height / 6 && y < height * 5 / 8) c = (x + y) % 7 ? 6 : 5;
            p.index[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] = c;
        }
    return p;
}

struct MakeCase {
    int formatRow;        // in the Output Options list, from the first
    const char* format;   // tessarix's name for it
    const char* file;     // what the workshop writes for the name "out" typed
    int height;           // of the picture: 350 or 480
    Settings settings;
    const char* name;
};

void PrintTo(const MakeCase& c, std::ostream* os) { *os << c.name; }

class SameBytesAsTheWorkshop : public Cli, public ::testing::WithParamInterface<MakeCase> {};

TEST_P(SameBytesAsTheWorkshop, ForTheSamePictureSettingsAndSeed) {
    const MakeCase& c = GetParam();
    const std::string pcx = pcx_test::asString(pcx_test::encode(picture(c.height, c.settings.absolute)));
    Workshop workshop(c.settings);
    workshop.dir.write("PICTURE.PCX", pcx);
    // Output Options: the format, to a disk file; Make, the name typed; a key after the
    // result.
    const ProgramRun made = workshop.run("key Down\nkey Enter\nkey Down x" + std::to_string(c.formatRow) +
                                         "\nkey Enter\nkey Down x3\nkey Enter\ntype \"out\"\nkey Enter\nkey Space\n");
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    const std::string expected = workshop.dir.read(c.file);
    ASSERT_GT(expected.size(), 1000u) << c.file;

    // The name as it was typed into the workshop: PostScript records it.
    std::string output = c.file;
    std::transform(output.begin(), output.end(), output.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    dir.write("picture.pcx", pcx);
    std::vector<std::string> args = {"picture.pcx", "-o", output, "--format", c.format,
                                     "--seed", std::to_string(workshopSeed())};
    if (c.settings.fusionDots) args.push_back("--fusion-dots");
    if (c.settings.scaleToFit) args.push_back("--scale-to-fit");
    if (c.settings.absolute) args.insert(args.end(), {"--map", "absolute"});
    const ProgramRun run = tessarix(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string got = dir.read(output);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "first difference at byte "
                                 << std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first - got.begin();
}

INSTANTIATE_TEST_SUITE_P(
    Cli, SameBytesAsTheWorkshop,
    ::testing::Values(MakeCase{25, "tif", "OUT.TIF", 350, {}, "TiffColor"},
                      MakeCase{25, "tif", "OUT.TIF", 480, {true, false, false, true}, "TiffColorFusionDotsAbsolute480"},
                      MakeCase{18, "pcx", "OUT.PCX", 350, {false, false, false, true}, "PcxAbsolute"},
                      MakeCase{18, "pcx", "OUT.PCX", 480, {true, false, false, false}, "PcxFusionDots480"},
                      MakeCase{21, "ps", "OUT.PS", 350, {}, "PostScript"},
                      MakeCase{21, "ps", "OUT.PS", 480, {true, true, false, true}, "PostScriptFusionDotsScaledAbsolute480"},
                      MakeCase{22, "cps", "OUT.CPS", 350, {false, true, false, false}, "PostScriptColorScaled"}),
    [](const ::testing::TestParamInfo<MakeCase>& i) { return std::string(i.param.name); });

// The pixels of a PNG file as ImageMagick reads them: 0xRRGGBB, row after row.
std::vector<uint32_t> pixelsByImageMagick(const std::string& path, int width, int height) {
    FILE* pipe = popen((imagemagick() + " 'png:" + path + "' -depth 8 rgb:-").c_str(), "r");
    if (!pipe) return {};
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    const std::size_t n = std::fread(rgb.data(), 1, rgb.size(), pipe);
    const bool more = std::fgetc(pipe) != EOF;
    if (pclose(pipe) != 0 || n != rgb.size() || more) return {};
    std::vector<uint32_t> out(rgb.size() / 3);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    return out;
}

struct PreviewCase {
    int height;
    Settings settings;
    const char* format;  // tessarix's PNG kind
    const char* name;
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PngShowsTheWorkshopsScreen : public Cli, public ::testing::WithParamInterface<PreviewCase> {};

// "Preview the Tessarix" leaves the stereogram on the screen: the snapshot of it and
// tessarix's PNG, read by ImageMagick, have the same pixels.
TEST_P(PngShowsTheWorkshopsScreen, ForTheSamePictureSettingsAndSeed) {
    const PreviewCase& c = GetParam();
    const std::string pcx = pcx_test::asString(pcx_test::encode(picture(c.height, c.settings.absolute)));
    Workshop workshop(c.settings);
    workshop.dir.write("PICTURE.PCX", pcx);
    const ProgramRun previewed = workshop.run("key Down x3\nkey Enter\nsnap preview.png\nkey Space\n");
    ASSERT_EQ(previewed.exit_code, 0) << previewed.out << previewed.err;
    const std::optional<PngImage> screen = read_png(workshop.dir.file("preview.png"));
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->width, 640);
    ASSERT_EQ(screen->height, c.height);

    dir.write("picture.pcx", pcx);
    std::vector<std::string> args = {"picture.pcx", "-o", "out.png", "--format", c.format, "--seed", std::to_string(workshopSeed())};
    if (c.settings.fusionDots) args.push_back("--fusion-dots");
    if (c.settings.absolute) args.insert(args.end(), {"--map", "absolute"});
    const ProgramRun run = tessarix(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<uint32_t> png = pixelsByImageMagick(file("out.png"), 640, c.height);
    ASSERT_EQ(png.size(), screen->rgb.size()) << "ImageMagick could not read the PNG at 640 x " << c.height;
    int differ = 0;
    for (std::size_t i = 0; i < png.size(); ++i) differ += png[i] != screen->rgb[i];
    EXPECT_EQ(differ, 0);
    // Not a blank screen: the dots of many colours (or black and white).
    std::vector<uint32_t> colours(png.begin(), png.end());
    std::sort(colours.begin(), colours.end());
    EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), c.settings.monochrome ? 2 : 16);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PngShowsTheWorkshopsScreen,
    ::testing::Values(PreviewCase{350, {}, "png", "Colour350"},
                      PreviewCase{480, {true, false, false, true}, "png", "FusionDotsAbsolute480"},
                      PreviewCase{350, {true, false, true, false}, "png-mono", "MonochromeFusionDots350"},
                      PreviewCase{480, {false, false, true, true}, "png-mono", "MonochromeAbsolute480"}),
    [](const ::testing::TestParamInfo<PreviewCase>& i) { return std::string(i.param.name); });

}  // namespace
