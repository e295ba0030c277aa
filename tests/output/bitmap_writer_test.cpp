// The bitmap writer: the plain bit map files, the groups of strips written from the
// pass's ring, the progress marks, the temporary file of PCX and TIFF output and every
// way the output can fail.
#include "output/bitmap_writer.h"

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "output/pcx_writer.h"
#include "output/tiff_writer.h"
#include "tests/output/file_output_fixture.h"
#include "tests/support/pass_memory.h"
#include "tests/support/child_process.h"

namespace {

class BitmapFiles : public FileOutput {
protected:
    // Hands `strips` to the open driver as the pass does with a ring of `ring` buffers:
    // while strip k is handed over, buffer ring - 1 - j holds strip k - j.
    static void driveStrips(const std::vector<Bytes>& strips, unsigned ring) {
        std::vector<Bytes> buffers(ring, Bytes(strips[0].size(), 0));
        stereoPass.stripBufferCount = static_cast<uint16_t>(ring);
        for (unsigned k = 0; k < strips.size(); ++k) {
            for (unsigned j = 0; j <= std::min(k, ring - 1); ++j) buffers[ring - 1 - j] = strips[k - j];
            for (unsigned i = 0; i < ring; ++i) stereoPass.stripBuffers[i] = buffers[i].data();
            stereoPass.stripIndex = static_cast<uint16_t>(k);
            stereoPass.writeStrip(buffers[ring - 1].data());
            for (unsigned j = 0; j <= std::min(k, ring - 1); ++j)
                EXPECT_TRUE(buffers[ring - 1 - j] == strips[k - j]) << "strip " << k - j << " changed";
        }
        stereoPass.finish();
        dos::settle_files();  // the pass waits next: the file takes its name
    }
};

TEST_F(BitmapFiles, SizesAndHeadersOf640x350) {
    bootMode(settings::Adapter::ega, 4);
    drawPicture();
    struct Case {
        int format;
        std::size_t size;
        uint8_t bits, planes;
    };
    const Case cases[] = {
        {1, 6 + 350 * 80, 1, 1},
        {2, 6 + 350 * 320, 4, 1},
        {3, 6 + 350 * 4 * 80, 4, 4},
    };
    for (const Case& c : cases)
        for (int dots : {0, 1}) {
            const FileRun r = convertTo(c.format, dots, "D:\\PLAIN.BM");
            ASSERT_EQ(r.error, 0) << c.format;
            EXPECT_EQ(r.messages, 0) << c.format;
            const Bytes f = read("PLAIN.BM");
            ASSERT_EQ(f.size(), c.size) << c.format << " " << dots;  // the dots are cut in, no band
            EXPECT_EQ(le16(f, 0), 350u);
            EXPECT_EQ(le16(f, 2), 640u);
            EXPECT_EQ(f[4], c.bits);
            EXPECT_EQ(f[5], c.planes);
        }
}

// The value of pixel (x, y) in a plain bit map of format 1, 2 or 3 of W x H.
unsigned plainPixel(int format, const Bytes& f, int w, int x, int y) {
    const std::size_t row = 6 + static_cast<std::size_t>(y) * (format == 1 ? w / 8 : w / 2);
    if (format == 1) return f[row + x / 8] >> (7 - x % 8) & 1;
    if (format == 2) {
        // The four bits of a pixel in reverse order in its nibble.
        const unsigned nibble = f[row + x / 2] >> (x % 2 ? 0 : 4) & 0xF;
        return (nibble >> 3 & 1) | (nibble >> 1 & 2) | (nibble << 1 & 4) | (nibble << 3 & 8);
    }
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) v |= (f[row + static_cast<std::size_t>(k) * (w / 8) + x / 8] >> (7 - x % 8) & 1u) << k;
    return v;
}

TEST_F(BitmapFiles, PlainBitMapsHoldTheStereogramWithTheDotsCutIn) {
    bootVga();
    drawPicture();
    for (int format : {1, 2, 3})
        for (int dots : {0, 1}) {
            const FileRun r = convertTo(format, dots, "D:\\PLAIN.BM");
            ASSERT_EQ(r.error, 0);
            const Bytes f = read("PLAIN.BM");
            const StereoPass& p = stereoPass;
            const int x0 = p.stripWidth * p.fusionStrip + p.fusionColumn;
            int wrong = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const bool inDot = dots && y < p.fusionLength / 2 &&
                                       ((x >= x0 && x < x0 + p.fusionWidth) ||
                                        (x >= x0 + p.stripWidth && x < x0 + p.stripWidth + p.fusionWidth));
                    const unsigned v = r.screen[static_cast<std::size_t>(y * 640 + x)];
                    wrong += plainPixel(format, f, 640, x, y) != (inDot ? 0 : format == 1 ? v & 1 : v);
                }
            EXPECT_EQ(wrong, 0) << format << " " << dots;
        }
}

TEST_F(BitmapFiles, OnePlaneColourBitOrder) {
    // Colour 1 then colour 2 in the top left corner give the byte 84h.
    bootVga();
    preparePass(1);  // S = 64: ten strips
    std::strcpy(outputFileName, "D:\\ORDER.BM");
    ASSERT_EQ(openBitmapWriter(dos::fopen(outputFileName, "wb"), 2, 0, 0), 1);
    std::vector<Bytes> strips(10, Bytes(64 * 480, 0));
    strips[0][0] = 1;
    strips[0][1] = 2 | 0x80;  // the generator's link mark is not a colour
    strips[0][2] = 6;
    strips[0][3] = 15;
    driveStrips(strips, 10);
    EXPECT_EQ(stereoPass.errorStatus(), 0);
    const Bytes f = read("ORDER.BM");
    ASSERT_EQ(f.size(), 6u + 480 * 320);
    EXPECT_EQ(f[6], 0x84);
    EXPECT_EQ(f[7], 0x6F);  // 6 is its own mirror image, and 15 too
}

TEST_F(BitmapFiles, GroupsOfStripsAreWrittenWhenTheRingIsFullAndAtTheLastStrip) {
    static std::vector<std::pair<int, int>> marks;
    bootMode(settings::Adapter::ega, 4);  // 350 rows: a tenth is 35
    for (unsigned ring : {3u, 4u, 10u}) {
        preparePass(1);  // ten strips of 64
        marks.clear();
        stereoPass.showStripProgress = [](int strip, int percent) { marks.emplace_back(strip, percent); };
        std::strcpy(outputFileName, "D:\\GROUPS.BM");
        ASSERT_EQ(openBitmapWriter(dos::fopen(outputFileName, "wb"), 3, 0, 0), 1);
        std::vector<Bytes> strips;
        for (int k = 0; k < 10; ++k) {
            Bytes s(64 * 350);
            for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>((k * 7 + i * 3 + i / 64) % 16);
            strips.push_back(s);
        }
        driveStrips(strips, ring);
        ASSERT_EQ(stereoPass.errorStatus(), 0);
        // Writing strips: 10, 20 .. 100 percent while the rows go out, then 100 again.
        std::vector<std::pair<int, int>> expected;
        for (int k = 0; k < 10; ++k) {
            if ((k + 1) % static_cast<int>(ring) == 0 || k == 9)
                for (int p = 10; p <= 100; p += 10) expected.emplace_back(k, p);
            expected.emplace_back(k, 100);
        }
        EXPECT_EQ(marks, expected) << ring;
        // Every pixel in its place, whatever the ring.
        const Bytes f = read("GROUPS.BM");
        ASSERT_EQ(f.size(), 6u + 350 * 320) << ring;
        int wrong = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) wrong += plainPixel(3, f, 640, x, y) != strips[x / 64][y * 64 + x % 64];
        EXPECT_EQ(wrong, 0) << ring;
    }
}

// The writer's row buffers: 4096 bytes in two blocks.
uint32_t writerHeapKbFor(double buffers) { return heapKbFor(buffers, 4096, 2); }

TEST_F(BitmapFiles, ThreeStripBuffersWriteTheSameFilesAsAFullRing) {
    bootVga();
    const uint32_t tight = writerHeapKbFor(3.3);
    for (int format : {1, 2, 3, 18, 24, 25, 26}) {
        bootVga();
        drawPicture();
        ASSERT_EQ(convertTo(format, 1, "D:\\FULL.OUT", 99).error, 0) << format;
        const Bytes full = read("FULL.OUT");
        bootVga(tight);
        drawPicture();
        const FileRun r = convertTo(format, 1, "D:\\THREE.OUT", 99);
        ASSERT_EQ(r.error, 0) << format;
        EXPECT_TRUE(r.heapBack) << format;
        EXPECT_TRUE(r.pointerBalanced) << format;
        EXPECT_EQ(r.messages, 0) << format;
        const Bytes three = read("THREE.OUT");
        EXPECT_GT(full.size(), 30000u) << format;
        EXPECT_TRUE(full == three) << format;
    }
}

TEST_F(BitmapFiles, AStaleTemporaryFileIsReplaced) {
    bootVga();
    drawPicture();
    dir.write("out/X092264.BM", "left from an earlier run");
    const FileRun r = convertTo(25, 0, "D:\\NEW.TIF");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.messages, 0);
    EXPECT_EQ(folder(), std::vector<std::string>{"NEW.TIF"});
    EXPECT_EQ(read("NEW.TIF").size(), 530u + 6 * 40 + 153600);
}

// ----- failures ------------------------------------------------------------------------

TEST_F(BitmapFiles, ATemporaryFileThatCannotBeMadeLeavesNoOutput) {
    bootVga();
    drawPicture();
    struct Case {
        const char* what;
        void (*prepare)(FileOutput&, const std::string& out);
    };
    // A folder of that name cannot be replaced; neither can a read-only file. Neither is
    // ours, so both stay, and the bit map is not left under the name of the picture.
    const Case cases[] = {
        {"a folder named X092264.BM", [](FileOutput&, const std::string& o) { ::mkdir((o + "/X092264.BM").c_str(), 0777); }},
        {"a read-only X092264.BM", [](FileOutput&, const std::string& o) {
             std::ofstream(o + "/X092264.BM") << "someone else's";
             ::chmod((o + "/X092264.BM").c_str(), 0444);
         }},
    };
    for (const Case& c : cases)
        for (int format : {18, 24}) {
            c.prepare(*this, out);
            const FileRun r = convertTo(format, 0, "D:\\PICTURE.OUT", 7, 1, nullptr, 1);
            EXPECT_EQ(r.messages, 1) << c.what;
            EXPECT_TRUE(photographWas(0, 6)) << c.what;  // unable to access a temporary file
            EXPECT_TRUE(r.pointerBalanced) << c.what;
            EXPECT_EQ(r.error, 0) << c.what;                      // reported once, by the writer
            EXPECT_TRUE(r.heapBack) << c.what;
            EXPECT_EQ(folder(), std::vector<std::string>{"X092264.BM"}) << c.what;
            struct stat st {};
            ASSERT_EQ(::stat(hostFile("X092264.BM").c_str(), &st), 0);
            if (S_ISREG(st.st_mode)) {
                EXPECT_EQ(dir.read("out/X092264.BM"), "someone else's") << c.what;
                ::chmod(hostFile("X092264.BM").c_str(), 0644);
                ::unlink(hostFile("X092264.BM").c_str());
            } else {
                ::rmdir(hostFile("X092264.BM").c_str());
            }
        }
}


TEST_F(BitmapFiles, AFullDiskLeavesNoFileBehind) {
    struct Case {
        const char* what;
        int format;
        rlim_t limit;  // bytes the disk takes
        int error;     // the writer's own error status: the pass reports message 2
        int message;   // the converter's message, or -1
        settings::Adapter adapter = settings::Adapter::vga;
        int mode = 5;
    };
    const Case cases[] = {
        {"plain bit map", 3, 100000, 1, -1},
        {"plain bit map, full at the last byte", 3, 0, 1, -1},  // only the close fails
        {"PCX, full while the bit map is written", 18, 100000, 1, -1},
        {"PCX, full while converting", 18, 160000, 0, 2},
        {"TIFF, full while the bit map is written", 25, 100000, 1, -1},
        {"TIFF, full while converting", 25, 154000, 0, 2},
        {"TIFF, full at the last byte", 25, 530 + 6 * 40 + 153600 - 1, 0, 2},
        {"PCX, full at the last byte", 18, 0, 0, 2},  // the size is found first
        // 320 x 200: the bit map of 8006 bytes fits, the TIFF file's first flush of 8192
        // bytes fails in the middle of the strips' copy.
        {"TIFF (black/white), full inside the copy", 24, 8100, 0, 2, settings::Adapter::cga, 0},
    };
    for (const Case& c : cases) {
        bootMode(c.adapter, c.mode);
        drawPicture();
        rlim_t bytes = c.limit;
        if (!bytes) {
            const Bytes picture = screen();
            ASSERT_EQ(convertTo(c.format, 0, "D:\\FULL.OUT").error, 0);
            bytes = read("FULL.OUT").size() - 1;
            ASSERT_TRUE(dos::remove("D:\\FULL.OUT"));
            std::memcpy(vga::pixels(), picture.data(), picture.size());
        }
        const int code = inChild([&] {
            rlimit limit{bytes, bytes};
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The picture under the message is small enough to be photographed.
            const FileRun r = convertTo(c.format, 0, "D:\\FULL.OUT", 7, 1, nullptr, c.message < 0 ? 0 : 1);
            const bool messagesRight = c.message < 0 ? r.messages == 0 : r.messages == 1 && photographWas(0, c.message);
            return (r.error ? 1 : 0) | (messagesRight ? 2 : 0);
        });
        EXPECT_EQ(code, c.error | 2) << c.what;
        EXPECT_EQ(folder(), std::vector<std::string>{}) << c.what;
    }
}

// The folder turns read-only after the output was created: nothing can be created,
// renamed or removed there any more, so the TIFF file cannot be made (message 3).
TEST_F(BitmapFiles, AFolderThatTurnsReadOnly) {
    bootVga();
    drawPicture();
    static std::string folderPath;
    folderPath = out;
    // Tests running as root act as an ordinary user in the child, who owns the folder.
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(out.c_str(), 0777);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    }
    const int code = inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 100;
        const FileRun r = convertTo(25, 0, "D:\\LOCKED.TIF", 7, 1, [] { ::chmod(folderPath.c_str(), 0555); }, 1);
        return (r.error ? 1 : 0) | (r.messages == 1 && photographWas(0, 3) ? 2 : 0);
    });
    ::chmod(out.c_str(), 0777);
    // The bit map was written beside the name, and the TIFF file could not be created
    // in the locked folder: no file is left under the name, none of the two halves.
    EXPECT_EQ(code, 2);
    // What the run could not remove from the locked folder goes at the next look at it.
    dos::FindData found;
    EXPECT_NE(dos::findfirst("D:\\*.*", &found, dos::attr_hidden | dos::attr_system), 0);
    EXPECT_EQ(folder(), std::vector<std::string>{});
}

TEST_F(BitmapFiles, ConverterFailures) {
    bootVga();
    // A temporary bit map of the 640 x 480 screen, 4 bits a pixel in one plane, cut
    // after `bytes` bytes.
    auto makeTemp = [&](std::size_t bytes) {
        std::string b = {static_cast<char>(480 & 0xFF), static_cast<char>(480 >> 8), static_cast<char>(640 & 0xFF),
                         static_cast<char>(640 >> 8), 4, 1};
        b += std::string(480 * 320, '\x5A');
        dir.write("out/X092264.BM", b.substr(0, bytes));
    };
    constexpr std::size_t whole = 6 + 480 * 320;
    struct Case {
        const char* what;
        int (*convert)(const char*, const char*);
        std::size_t tempBytes;  // 0: no temporary file at all
        const char* output;
        std::size_t keep;       // memory left free (0: none), SIZE_MAX: all of it
        int message;
    };
    auto tiff = [](const char* o, const char* t) { return convertToTiff(o, t, tiff_palette); };
    const Case cases[] = {
        {"TIFF: no temporary file", tiff, 0, "D:\\OUT.TIF", SIZE_MAX, 6},
        {"PCX: no temporary file", convertToPcx, 0, "D:\\OUT.PCX", SIZE_MAX, 6},
        {"TIFF: the output cannot be created", tiff, whole, "D:\\NOWHERE\\OUT.TIF", SIZE_MAX, 3},
        {"PCX: the output cannot be created", convertToPcx, whole, "D:\\NOWHERE\\OUT.PCX", SIZE_MAX, 3},
        {"TIFF: the rows end early", tiff, whole - 1000, "D:\\OUT.TIF", SIZE_MAX, 6},
        {"PCX: the rows end early", convertToPcx, whole - 1000, "D:\\OUT.PCX", SIZE_MAX, 6},
        // A header cut short: message 2 for TIFF, as its steps give it, 6 for PCX.
        {"TIFF: the header ends early", tiff, 3, "D:\\OUT.TIF", SIZE_MAX, 2},
        {"PCX: the header ends early", convertToPcx, 3, "D:\\OUT.PCX", SIZE_MAX, 6},
        {"TIFF: no memory for the strip buffer", tiff, whole, "D:\\OUT.TIF", 0, 0},
        {"PCX: no memory for the header", convertToPcx, whole, "D:\\OUT.PCX", 0, 0},
        {"PCX: memory for the header, not for the row", convertToPcx, whole, "D:\\OUT.PCX", 128, 0},
    };
    for (const Case& c : cases) {
        if (c.tempBytes) makeTemp(c.tempBytes);
        const uint32_t freeBefore = heap::free_above_top();
        const int hiddenBefore = mouse_hide_count();
        const std::vector<void*> eaten = c.keep != SIZE_MAX ? eatMemory(c.keep) : std::vector<void*>{};
        startMessages(1);
        EXPECT_EQ(c.convert(c.output, "D:\\X092264.BM"), 0) << c.what;
        EXPECT_EQ(messagesSeen(1), 1) << c.what;
        giveBack(eaten);
        EXPECT_EQ(heap::free_above_top(), freeBefore) << c.what;
        EXPECT_EQ(mouse_hide_count(), hiddenBefore) << c.what;
        EXPECT_TRUE(photographWas(0, c.message)) << c.what;
        EXPECT_EQ(folder(), std::vector<std::string>{}) << c.what;
    }
    // And the good case of the same temporary file.
    makeTemp(whole);
    EXPECT_EQ(convertToTiff("D:\\OUT.TIF", "D:\\X092264.BM", tiff_palette), 1);
    EXPECT_EQ(folder(), std::vector<std::string>{"OUT.TIF"});
}

TEST_F(BitmapFiles, MessagesShowThePointerWhileTheyAreUp) {
    // The pass hides the pointer for the conversion; each message shows it and hides it
    // again, so the count of hides is back where it was.
    bootMode(settings::Adapter::vga, 5, 640, settings::MouseKind::two_buttons);
    ASSERT_EQ(mouse_hide_count(), 0);
    drawPicture();
    ::mkdir((out + "/X092264.BM").c_str(), 0777);  // the bit map cannot be renamed
    const FileRun r = convertTo(25, 0, "D:\\POINTER.TIF");
    EXPECT_EQ(r.messages, 1);
    EXPECT_TRUE(r.pointerBalanced);
    ::rmdir((out + "/X092264.BM").c_str());
    mouse_hide();
    startMessages(0);
    EXPECT_EQ(convertToTiff("D:\\OUT.TIF", "D:\\NONE.BM", tiff_palette), 0);
    EXPECT_EQ(convertToPcx("D:\\OUT.PCX", "D:\\NONE.BM"), 0);
    EXPECT_EQ(messagesSeen(0), 2);
    EXPECT_EQ(mouse_hide_count(), 1);
    mouse_show();
}

TEST_F(BitmapFiles, APassThatStopsPartWayLeavesNoFile) {
    // Memory for the capture but not for three strip buffers: message 0 from the pass,
    // nothing converted, the file removed.
    bootVga();
    const uint32_t tight = writerHeapKbFor(2.5);
    for (int format : {1, 18, 25}) {
        bootVga(tight);
        drawPicture();
        const FileRun r = convertTo(format, 0, "D:\\PART.OUT");
        EXPECT_EQ(r.opened, 1) << format;
        EXPECT_EQ(r.error, 1) << format;
        EXPECT_EQ(r.messages, 1) << format;  // the pass's message 0, and nothing from the writer
        EXPECT_EQ(folder(), std::vector<std::string>{}) << format;
    }
}

TEST_F(BitmapFiles, NoMemoryForTheRowBuffers) {
    bootVga();
    const std::vector<void*> eaten = eatMemory();
    preparePass(1);
    std::strcpy(outputFileName, "D:\\NOMEM.BM");
    startMessages(1);
    EXPECT_EQ(openBitmapWriter(dos::fopen(outputFileName, "wb"), 3, 0, 0), 0);
    EXPECT_EQ(messagesSeen(1), 1);
    giveBack(eaten);
    EXPECT_EQ(stereoPass.errorStatus(), 1);
    EXPECT_TRUE(photographWas(0, 0));
    EXPECT_TRUE(dos::remove(outputFileName));  // closed: the pass can remove it
}

TEST_F(BitmapFiles, InternalChecks) {
    bootVga();
    preparePass(1);
    std::strcpy(outputFileName, "D:\\CHECK.BM");  // after preparePass, which empties it
    for (int format : {0, 4, 17, 19, 23, 27})
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                ::dup2(2, 1);
                openBitmapWriter(dos::fopen(outputFileName, "wb"), format, 0, 0);
            },
            ::testing::ExitedWithCode(1), "Internal Error: bitmap line [0-9]+")
        << format;
    // A fusion band that does not start on a byte.
    stereoPass.fusionColumn = 4;
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            ::dup2(2, 1);
            openBitmapWriter(dos::fopen(outputFileName, "wb"), 24, 1, 0);
        },
        ::testing::ExitedWithCode(1), "Internal Error: bitmap line [0-9]+");
    // Without the band the same geometry is fine.
    EXPECT_EQ(openBitmapWriter(dos::fopen(outputFileName, "wb"), 24, 0, 0), 1);
    stereoPass.finish();
}

TEST_F(BitmapFiles, TheWholePassWithTheFileSelector) {
    bootVga();
    drawPicture();
    // The name typed into the selector, then the key after the result.
    script("type \"D:\\\\WHOLE\"\nkey Enter\nkey Enter\n");
    makeStereogram(0, 0, 640, 480, 0, absoluteMap(), 25, 0, 1, 0, 0, 1);
    EXPECT_EQ(folder(), std::vector<std::string>{"WHOLE.TIF"});
    const std::vector<uint32_t> px = imageMagickPixels(hostFile("WHOLE.TIF"), 640, 512, dir.path());
    ASSERT_EQ(px.size(), 640u * 512);
    EXPECT_EQ(px[0], 0xFFFFFFu);  // the light band
}

}  // namespace
