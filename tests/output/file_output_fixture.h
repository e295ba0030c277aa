// A virtual PC in one of its video modes with drive D: on a fresh folder, a picture in
// level colours, and the stereogram pass writing one of the bit map, PCX and TIFF
// formats there; plus readers of the files that do not use the code under test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/demo_state.h"
#include "engine/generator.h"
#include "engine/packing.h"
#include "engine/stereo.h"
#include "output/channel.h"
#include "output/formats.h"
#include "tests/output/pass_fixture.h"
#include "tests/support/level_picture.h"
#include "tests/support/png_image.h"
#include "ui/messages.h"
#include "video/pointer.h"
#include "video/gfx/graphics.h"
#include "platform/little_endian.h"

using Bytes = std::vector<uint8_t>;

struct ModeCase {
    const char* what;
    settings::Adapter adapter;
    int mode;
};
// Every video mode an adapter of the table offers (mode 2 is offered by none).
inline const ModeCase all_modes[] = {
    {"320 x 200 4 colours (CGA)", settings::Adapter::cga, 0},
    {"640 x 200 2 colours (CGA)", settings::Adapter::cga, 1},
    {"640 x 350 4 colours (EGA 64K)", settings::Adapter::ega64, 3},
    {"640 x 350 16 colours (EGA)", settings::Adapter::ega, 4},
    {"640 x 480 16 colours (VGA)", settings::Adapter::vga, 5},
    {"720 x 348 (Hercules)", settings::Adapter::hercules, 6},
};

// The result of one conversion to a file.
struct FileRun {
    int opened = 0;
    int error = 0;     // the driver's error status at the end
    int messages = 0;  // message boxes shown
    bool pointerBalanced = false;  // the pointer hidden and shown as often
    bool heapBack = false;  // every block taken was given back
    Bytes screen;      // the screen with the stereogram shown
};

class FileOutput : public PassFixture {
protected:
    std::string out;  // the host folder of drive D:

    // Without a mouse unless asked, so that no pointer lies over the message boxes.
    void bootMode(settings::Adapter adapter, int mode, uint32_t heapKb = 640,
                  settings::MouseKind mouse = settings::MouseKind::none) {
        out = dir.file("out");
        ::mkdir(out.c_str(), 0777);
        bootScreen(adapter, mode, heapKb, mouse, out);
    }
    void bootVga(uint32_t heapKb = 640) { bootMode(settings::Adapter::vga, 5, heapKb); }

    // Shapes in the first few colours of the mode (the level picture on 640 x 480).
    static void drawPicture() {
        const int w = screen_width(), h = screen_height();
        if (w == 640 && h == 480) return draw_level_picture();
        set_fill_color(1);
        gfx::bar(w / 8, h / 6, w / 2, h / 2);
        set_fill_color(num_colors() > 2 ? 2 : 1);
        gfx::fillellipse(3 * w / 4, 2 * h / 3, w / 8, h / 5);
    }
    static ColorMap absoluteMap() {
        ColorMap m;
        setDefaultColorMap(m, num_colors());
        m.relative = 0;
        return m;
    }

    static FinishOperation& driverFinish() {
        static FinishOperation f = nullptr;
        return f;
    }
    static FinishOperation& hookBeforeFinish() {
        static FinishOperation f = nullptr;
        return f;
    }

    // What makeStereogram does once the file is created: the open operation, the
    // conversion with its finish, the result on the screen, the failed file removed.
    // Without `photos` message boxes close by themselves and are counted; with them the
    // first `photos` boxes are photographed (photographWas) and closed with Enter.
    // `beforeFinish` runs just before the driver's finish operation.
    FileRun convertTo(int format, int fusionDots, const char* name = "D:\\OUT.FIL", unsigned seed = 7,
                      int interocular = 1, void (*beforeFinish)() = nullptr, int photos = 0) {
        FileRun r;
        const uint32_t freeBefore = heap::free_above_top();
        const int hiddenBefore = mouse_hide_count();
        startMessages(photos);
        preparePass(interocular);
        std::strcpy(outputFileName, name);
        dos::File* stream = dos::fopen(name, "wb");
        EXPECT_NE(stream, nullptr) << name;
        std::srand(seed);
        freshDotIndex = 0;
        mouse_hide();
        r.opened = outputFormats[static_cast<std::size_t>(format)].open(stream, format, fusionDots, 0);
        if (r.opened && beforeFinish) {
            driverFinish() = stereoPass.finish;
            hookBeforeFinish() = beforeFinish;
            stereoPass.finish = [] {
                hookBeforeFinish()();
                driverFinish()();
            };
        }
        if (r.opened) {
            uint8_t* buffer = runConversion(0, 0, screen_width(), screen_height(), absoluteMap());
            if (buffer) {
                displayBuffer(0, 0, screen_width(), screen_height(), buffer, false);
                heap::free(buffer);
            }
        }
        mouse_show();
        r.error = stereoPass.errorStatus();
        if (r.error) dos::remove(outputFileName);
        r.messages = messagesSeen(photos);
        r.pointerBalanced = mouse_hide_count() == hiddenBefore;
        r.heapBack = heap::free_above_top() == freeBefore && heap::check() != heap::heap_corrupt;
        r.screen = screen();
        return r;
    }

    // From here on message boxes are counted and close by themselves, or, with photos,
    // the next `photos` boxes are photographed and closed with Enter.
    void startMessages(int photos) {
        if (!photos) return countMessages();
        demoMessageCount = 0;
        photographMessages(photos);
    }
    int messagesSeen(int photos) {
        const int counted = demoMessageCount;
        demoRunning = 0;
        if (!photos) return counted;
        int seen = 0;
        for (int i = 0; i < photos; ++i) seen += read_png(shot(i)).has_value();
        return seen;
    }

    // Takes all free memory but a block of `keep` bytes (0: none); give it back with
    // giveBack.
    static std::vector<void*> eatMemory(std::size_t keep = 0) {
        std::vector<void*> blocks;
        for (std::size_t n = 1 << 16; n >= 16; n /= 2)
            while (void* b = heap::alloc(n)) blocks.push_back(b);
        // The last blocks lie at the top: give them back until `keep` bytes fit.
        while (keep && !blocks.empty()) {
            heap::free(blocks.back());
            blocks.pop_back();
            if (void* probe = heap::alloc(keep)) {
                heap::free(probe);
                break;
            }
        }
        return blocks;
    }
    static void giveBack(const std::vector<void*>& blocks) {
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) heap::free(*it);
    }

    // The host folder as the user finds it once the program waits again (when the files
    // it finished writing have taken their names).
    std::string hostFile(const std::string& name) const {
        dos::settle_files();
        return out + "/" + name;
    }
    bool exists(const std::string& name) const {
        struct stat st {};
        return ::stat(hostFile(name).c_str(), &st) == 0;
    }
    Bytes read(const std::string& name) const {
        std::ifstream in(hostFile(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in D:'s folder, sorted.
    std::vector<std::string> folder() const;
};

inline std::vector<std::string> FileOutput::folder() const {
    std::vector<std::string> names;
    dos::settle_files();
    const std::string listing = dir.file("listing.txt");
    const std::string cmd = "ls -A '" + out + "' > '" + listing + "'";
    if (std::system(cmd.c_str()) != 0) return {"<ls failed>"};
    std::ifstream in(listing);
    for (std::string line; std::getline(in, line);) names.push_back(line);
    return names;
}

// ----- outside readers -----------------------------------------------------------------

struct CommandResult {
    int status = -1;
    std::string out, err;
};
inline CommandResult runCommand(const std::string& command, const std::string& scratch) {
    CommandResult r;
    const std::string outFile = scratch + "/cmd.out", errFile = scratch + "/cmd.err";
    r.status = std::system((command + " >'" + outFile + "' 2>'" + errFile + "'").c_str());
    auto slurp = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

// ImageMagick itself (a stand-in may shadow `convert` on the path).
constexpr const char* image_magick = "/usr/bin/convert-im6.q16";

// The picture as ImageMagick reads it: 0xRRGGBB a pixel, row after row; empty when it
// could not be read or had another size. `warnings` gets what it said on stderr.
inline std::vector<uint32_t> imageMagickPixels(const std::string& file, int width, int height, const std::string& scratch,
                                               std::string* warnings = nullptr) {
    const CommandResult r = runCommand(std::string(image_magick) + " '" + file + "' -depth 8 rgb:-", scratch);
    if (warnings) *warnings = r.err;
    if (r.status != 0 || r.out.size() != static_cast<std::size_t>(width) * height * 3) return {};
    std::vector<uint32_t> px(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint32_t>(static_cast<uint8_t>(r.out[3 * i]) << 16 | static_cast<uint8_t>(r.out[3 * i + 1]) << 8 |
                                      static_cast<uint8_t>(r.out[3 * i + 2]));
    return px;
}

// Netpbm's reading of a PCX or TIFF file, as plain 8-bit RGB (P6 after the header).
inline std::vector<uint32_t> netpbmPixels(const std::string& command, int width, int height, const std::string& scratch) {
    const CommandResult r = runCommand(command, scratch);
    if (r.status != 0) return {};
    // "P6\n<w> <h>\n255\n" then the pixels.
    std::istringstream in(r.out);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P6" || w != width || h != height || max != 255) return {};
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (r.out.size() - start != static_cast<std::size_t>(w) * h * 3) return {};
    std::vector<uint32_t> px(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i) {
        const char* p = r.out.data() + start + 3 * i;
        px[i] = static_cast<uint32_t>(static_cast<uint8_t>(p[0]) << 16 | static_cast<uint8_t>(p[1]) << 8 | static_cast<uint8_t>(p[2]));
    }
    return px;
}

inline unsigned le16(const Bytes& b, std::size_t at) { return get_le16(b.data() + at); }
inline uint32_t le32(const Bytes& b, std::size_t at) { return get_le32(b.data() + at); }
