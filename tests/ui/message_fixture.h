// The toolkit's virtual PC with the message boxes under watch: counted and closed by
// themselves as during a demonstration, or photographed while they wait for Enter and
// then compared with the box each number shows on its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/demo_state.h"
#include "tests/support/png_image.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/messages.h"

class MessageBoxTest : public Toolkit {
protected:
    void SetUp() override {
        demoRunning = 0;
        demoMessageCount = 0;
    }
    void TearDown() override {
        demoRunning = 0;
        Toolkit::TearDown();
    }

    // The screen's pixels, one colour number a byte.
    static std::vector<uint8_t> screen() {
        const vga::Geometry& g = vga::geometry();
        return std::vector<uint8_t>(vga::pixels(), vga::pixels() + g.width * g.height);
    }

    // Message boxes close by themselves and are counted, as during a demonstration.
    static void countMessages() {
        demoRunning = 1;
        demoMessageCount = 0;
    }
    // The next `count` message boxes wait for Enter and are photographed while they wait
    // (photographs of an earlier run are removed first, so that none stands in for a box
    // that was not shown); `then` follows as further script lines.
    void photographMessages(int count, const std::string& then = "") {
        demoRunning = 0;
        std::string lines;
        for (int i = 0; i < count; ++i) {
            std::remove(shot(i).c_str());
            lines += "snap " + shot(i) + "\nkey Enter\n";
        }
        script(lines + then);
    }
    // Whether the i-th photographed box was message `number`: the rectangle that
    // show_message covers for that number, drawn on its own, holds the same pixels. The
    // screen is left as it was.
    bool photographWas(int i, int number) {
        const std::optional<PngImage> shown = read_png(shot(i));
        const std::vector<uint8_t> before = screen();
        script("snap " + dir.file("alone.png") + "\nkey Enter\n");
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        show_message(number, &x1, &y1, &x2, &y2, nullptr);
        std::memcpy(vga::pixels(), before.data(), before.size());
        const std::optional<PngImage> alone = read_png(dir.file("alone.png"));
        if (!shown || !alone || x2 <= x1) return false;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (shown->at(x, y) != alone->at(x, y)) return false;
        return true;
    }
    std::string shot(int i) const { return dir.file("message" + std::to_string(i) + ".png"); }
};
