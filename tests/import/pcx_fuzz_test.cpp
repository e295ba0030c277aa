// Damaged pictures by the hundred: any file offered as a PCX picture ends either shown
// (and shown again the same) or in one of the import's messages with the previous mode
// and a clear screen back, the memory and the colour registers given back. A fixed
// seed makes every run try the same files; the sanitizer build runs them too.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/demo_state.h"
#include "import/pcx_import_state.h"
#include "platform/heap/heap.h"
#include "tests/import/pcx_fixture.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

using namespace pcx_test;
using settings::Adapter;

constexpr int inputs_per_machine = 90;

struct Layout {
    int width, height, planes, bitsPerPixel, bytesPerLine;
};
// The nine supported layouts, and a few near them.
const Layout layouts[] = {
    {320, 200, 1, 2, 80}, {640, 200, 1, 1, 80}, {640, 200, 4, 1, 320}, {640, 350, 4, 1, 80}, {640, 350, 4, 1, 160},
    {640, 350, 4, 1, 320}, {640, 480, 4, 1, 80}, {640, 480, 4, 1, 320}, {720, 348, 1, 1, 90}, {640, 300, 4, 1, 80},
    {640, 366, 4, 1, 80}, {320, 216, 1, 2, 80},
};

// Values that lie on the edges of what the reader compares and computes with.
const unsigned edges[] = {0, 1, 2, 3, 4, 7, 8, 63, 64, 79, 80, 81, 90, 160, 199, 215, 216, 255, 256, 319, 320,
                          347, 349, 365, 366, 479, 495, 639, 640, 719, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};

class Fuzz {
public:
    explicit Fuzz(unsigned seed) : random_(seed) {}

    unsigned below(unsigned n) { return n ? static_cast<unsigned>(random_() % n) : 0; }
    unsigned edge() { return below(4) ? edges[below(std::size(edges))] : static_cast<unsigned>(random_() & 0xFFFF); }

    Bytes validFile() {
        const Layout& l = layouts[below(std::size(layouts))];
        Picture p = randomPicture(l.width, l.height, l.planes, l.bitsPerPixel, l.bytesPerLine, static_cast<unsigned>(random_()));
        p.version = below(2) ? 3 : 5;
        p.runsAcrossPlanes = below(2);
        return encode(p, static_cast<unsigned>(random_()));
    }

    Bytes next(int& kind) {
        kind = static_cast<int>(below(8));
        Bytes f = kind == 7 ? Bytes{} : validFile();
        switch (kind) {
        case 0:  // whole
            break;
        case 1:  // cut anywhere, the header included
            f.resize(below(static_cast<unsigned>(f.size()) + 1));
            break;
        case 2:  // bytes changed anywhere
            for (unsigned n = 1 + below(12); n > 0; --n) f[below(static_cast<unsigned>(f.size()))] = static_cast<uint8_t>(random_());
            break;
        case 3:  // header fields on their edges
            for (unsigned n = 1 + below(4); n > 0; --n) {
                static const unsigned fields[] = {0, 1, 4, 6, 8, 10, 65, 66};  // offsets
                const unsigned at = fields[below(std::size(fields))];
                const unsigned v = edge();
                f[at] = static_cast<uint8_t>(v);
                if (at != 0 && at != 1 && at != 65) f[at + 1] = static_cast<uint8_t>(v >> 8);
            }
            break;
        case 4:  // the data replaced by run bytes: long runs, runs of 0, runs over row ends
            for (std::size_t i = 128 + below(2000); i < f.size(); ++i)
                f[i] = below(3) ? static_cast<uint8_t>(0xC0 | below(64)) : static_cast<uint8_t>(random_());
            break;
        case 5:  // the data ends in the middle of a run
            f.resize(std::max<std::size_t>(129, below(static_cast<unsigned>(f.size()))));
            f.back() = static_cast<uint8_t>(0xC0 | below(64));
            break;
        case 6:  // a valid header over too little or too much data
            f.resize(128 + below(4000));
            break;
        default:  // any bytes at all
            f.resize(below(3000));
            for (auto& b : f) b = static_cast<uint8_t>(random_());
            if (!f.empty() && below(2)) f[0] = 0x0A;
        }
        return f;
    }

private:
    std::mt19937 random_;
};

class PcxFuzz : public PcxTest {
protected:
    void TearDown() override {
        closePcxFile();
        demoRunning = 0;
        PcxTest::TearDown();
    }
};

TEST_F(PcxFuzz, AnyFileEndsShownOrInAMessageWithTheScreenBack) {
    struct MachineCase {
        Adapter adapter;
        int mode;
    };
    const MachineCase machines[] = {{Adapter::vga, 5}, {Adapter::ega, 4}, {Adapter::hercules, 6}, {Adapter::cga, 0}};
    Fuzz fuzz(20240611);
    int shown = 0, refused = 0;
    int kinds[8][2] = {};
    for (const MachineCase& mc : machines) {
        start(machine(mc.adapter, mc.mode));
        // Messages close by themselves; every palette question is answered Yes.
        demoRunning = 1;
        std::string answers;
        for (int i = 0; i < inputs_per_machine; ++i) answers += "key Enter\n";
        script(answers);
        for (int i = 0; i < inputs_per_machine; ++i) {
            int kind = 0;
            const Bytes file = fuzz.next(kind);
            const std::string what = "input " + std::to_string(i) + " of kind " + std::to_string(kind) + " on mode " +
                                     std::to_string(mc.mode);
            std::array<std::array<uint8_t, 3>, 16> dacBefore;
            for (int c = 0; c < 16; ++c) dacBefore[static_cast<std::size_t>(c)] = vga::dac(c);
            const uint32_t freeBefore = heap::free_above_top();
            const std::string name = put("FUZZ.PCX", file);
            ASSERT_EQ(openPcxFile(name.c_str()), 1) << what;
            int driver = 0, driverMode = 0;
            if (loadPcxPicture(&driver, &driverMode)) {
                ++shown;
                ++kinds[kind][0];
                const std::vector<uint8_t> first = screen();
                EXPECT_EQ(showPcxAgain(), 1) << what;
                EXPECT_EQ(screen(), first) << what;
                // As the command ends.
                PcxImport& s = pcxImport();
                if (s.dacChanged) restorePcxColourRegisters(s);
                set_video_mode(driver, driverMode, nullptr);
            } else {
                ++refused;
                ++kinds[kind][1];
                EXPECT_TRUE(screenIsBlank()) << what;
            }
            closePcxFile();
            EXPECT_EQ(current_mode_number(), mc.mode) << what;
            EXPECT_EQ(heap::free_above_top(), freeBefore) << what;
            EXPECT_GE(heap::check(), 0) << what;
            for (int c = 0; c < 16; ++c) EXPECT_EQ(vga::dac(c), dacBefore[static_cast<std::size_t>(c)]) << what;
            EXPECT_LE(std::strlen(message_line(7, 1)), std::strlen("a resolution of ddddxdddd ")) << what;
            if (HasFailure()) return;
        }
    }
    // The files reached both ends, and the damaged kinds were refused at least once.
    EXPECT_GT(shown, 20);
    EXPECT_GT(refused, 100);
    for (int kind = 1; kind < 8; ++kind) EXPECT_GT(kinds[kind][1], 0) << kind;
    EXPECT_GT(kinds[0][0], 0);
}

}  // namespace
