// What the output tests share: a virtual PC in one of the video modes with drive D: on
// a folder of the test, message boxes under watch, and for driver runs without the pass
// the pass's state filled in by hand and strips handed to the driver as the pass does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "output/formats.h"
#include "output/output_driver.h"
#include "platform/vga/vga.h"
#include "tests/ui/message_fixture.h"
#include "video/pointer.h"

// Where the pass puts the fusion dots, worked out here from their definition: 16 dots
// wide on screens of 640 pixels and more, else 8; a band of 2 x (height / 30) rows;
// with an odd number of strips the dots start the middle strip and the next, with an
// even number they sit in the two strips around the middle at ((S - width) / 16) x 8.
struct Fusion {
    int width, length, strip, column;
};
inline Fusion fusionFor(int screenWidth, int screenHeight, int stripWidth) {
    Fusion f{};
    f.width = screenWidth >= 640 ? 16 : 8;
    f.length = screenHeight / 30 * 2;
    if (screenWidth / stripWidth % 2) {
        f.column = 0;
        f.strip = screenWidth / (2 * stripWidth);
    } else {
        f.column = (stripWidth - f.width) / 16 * 8;
        f.strip = screenWidth / (2 * stripWidth) - 1;
    }
    return f;
}

using Strips = std::vector<std::vector<uint8_t>>;  // S x H bytes each, rows from the top

// The colour number a dot of value v shows on the current screen: the virtual PC shows a
// number beyond the mode's colours as the one it wraps to (2, 4 or 16 colours).
inline uint8_t shownNumber(uint8_t v) {
    const int colours = vga::geometry().colors > 0 ? vga::geometry().colors : 16;
    return static_cast<uint8_t>((v & 0x0F) % colours);
}

class PassFixture : public MessageBoxTest {
protected:
    Fusion fusion{};
    static inline std::vector<std::pair<int, int>> progress;  // (strip, percent) marks

    // The video mode of the adapter, without a mouse unless asked (so that no pointer
    // lies over the message boxes); drive D: on `driveD`, the test's folder if empty.
    void bootScreen(settings::Adapter adapter, int mode, uint32_t heapKb = 640,
                    settings::MouseKind mouse = settings::MouseKind::none, const std::string& driveD = {}) {
        Machine m;
        m.adapter = adapter;
        m.mode = mode;
        m.heapKb = heapKb;
        m.mouse = mouse;
        // The video layer's blocks go back to the heap they came from before a new one
        // is made, so that the heap stays sound from one boot to the next.
        close_video();
        boot(m);
        settings::mutable_for_tests().drives[3] = driveD.empty() ? dir.path() : driveD;
        dos::init(program_file().c_str());
    }

    // The pass's state for strips of width `stripWidth` on the current screen, as the
    // pass sets it before it opens a driver; progress marks are recorded.
    void fillPassState(int stripWidth) {
        StereoPass& pass = stereoPass;
        pass = StereoPass{};
        pass.stripWidth = static_cast<uint16_t>(stripWidth);
        pass.regionWidth = static_cast<uint16_t>(screen_width());
        pass.regionHeight = static_cast<uint16_t>(screen_height());
        fusion = fusionFor(screen_width(), screen_height(), stripWidth);
        pass.fusionWidth = static_cast<uint16_t>(fusion.width);
        pass.fusionLength = static_cast<uint16_t>(fusion.length);
        pass.fusionStrip = static_cast<uint16_t>(fusion.strip);
        pass.fusionColumn = static_cast<uint16_t>(fusion.column);
        // Each column of the pattern in a block of its own, the first half 0 (the gap),
        // the rest 255 (the dot): a driver must go through the references.
        patternColumns.assign(static_cast<std::size_t>(fusion.width),
                              std::vector<uint8_t>(static_cast<std::size_t>(fusion.length), 0));
        patternRefs.clear();
        for (auto& column : patternColumns) {
            for (int i = fusion.length / 2; i < fusion.length; ++i) column[static_cast<std::size_t>(i)] = 255;
            patternRefs.push_back(column.data());
        }
        pass.fusionPattern = patternRefs.data();
        pass.showStripProgress = [](int strip, int percent) { progress.emplace_back(strip, percent); };
        progress.clear();
    }

    // Hands every strip to the open driver, then finishes it.
    static void writeStrips(Strips& strips) {
        for (std::size_t k = 0; k < strips.size(); ++k) {
            stereoPass.stripIndex = static_cast<uint16_t>(k);
            stereoPass.writeStrip(strips[k].data());
        }
        stereoPass.finish();
    }

    // Opens the format on the stream, hands over the strips, finishes: as the pass does
    // it, with the mouse pointer hidden. The open result (-1: the format has no driver).
    static int drive(int format, int fusionDots, int scaleToFit, dos::File* stream, Strips& strips) {
        const OpenOperation open = outputFormats[static_cast<std::size_t>(format)].open;
        if (!open) return -1;
        mouse_hide();
        const int opened = open(stream, format, fusionDots, scaleToFit);
        if (opened) writeStrips(strips);
        mouse_show();
        // The pass then shows the picture and waits: what was written takes its name.
        dos::settle_files();
        return opened;
    }

    // The bytes of a whole run written to a disk file on D:.
    std::string runToFile(int format, int fusionDots, int scaleToFit, Strips& strips) {
        dos::File* f = dos::fopen("D:\\OUT.PRN", "wb");
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        const int opened = drive(format, fusionDots, scaleToFit, f, strips);
        EXPECT_EQ(opened, 1);
        if (opened != 1) return {};
        EXPECT_EQ(stereoPass.errorStatus(), 0);
        return dir.read("OUT.PRN");
    }

private:
    Strips patternColumns;
    std::vector<uint8_t*> patternRefs;
};
