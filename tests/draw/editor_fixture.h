// The drawing editor on the in-process virtual PC: its screen opened as runEditor opens
// it, objects made from marker points, pixels and message boxes looked at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/demo_state.h"
#include "draw/screen/colour_box.h"
#include "draw/model/draw_object.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/screen/markers.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/selection.h"
#include "platform/vga/vga.h"
#include "tests/support/png_image.h"
#include "tests/ui/message_log.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"

// Video modes of the table: 640 x 480 x 16, 640 x 350 x 16, 640 x 200 x 2, 320 x 200 x 4.
constexpr int vga640x480 = 5, ega640x350 = 4, cga640x200 = 1, cga320x200 = 0;

inline Machine machineFor(int mode, settings::MouseKind mouse = settings::MouseKind::two_buttons) {
    Machine m;
    m.mode = mode;
    m.mouse = mouse;
    m.adapter = mode == cga640x200 || mode == cga320x200 ? settings::Adapter::cga
                : mode == ega640x350                     ? settings::Adapter::ega
                                                         : settings::Adapter::vga;
    return m;
}

class EditorTest : public Toolkit {
protected:
    bool screenOpen = false;

    void SetUp() override {
        demoRunning = 0;
        demoMessageCount = 0;
    }
    void TearDown() override {
        if (screenOpen) closeScreen();
        demoRunning = 0;
        Toolkit::TearDown();
    }

    // Boots the machine with the default map, the editor's screen not open (a run of
    // the editor opens it). Drive D: is the test's folder (C: holds the program file).
    void bootMachine(const Machine& m = machineFor(vga640x480)) {
        close_video();  // what an earlier boot of this test took lies in the old heap
        boot(m);
        settings::mutable_for_tests().drives[3] = dir.path();
        dos::init(program_file().c_str());
        setDefaultColorMap(config.colorMap, num_colors());
    }
    // Boots the machine and opens the editor's screen with the default map.
    void open(const Machine& m = machineFor(vga640x480)) {
        bootMachine(m);
        editor = EditorState{};
        setDefaultColorMap(editor.map, num_colors());
        config.colorMap = editor.map;
        resetRememberedWindowValues();
        ASSERT_TRUE(openEditorScreen());
        screenOpen = true;
        resetPool();
        clearDrawingArea();
    }
    void closeScreen() {
        clearMarkers();
        selectObject(nullptr);
        closeEditorScreen();
        screenOpen = false;
    }

    // An object of the kind from these marker points, in the colour of colour box cell.
    DrawObject* make(int kind, std::initializer_list<std::pair<int, int>> points, int cell = -1) {
        if (cell >= 0) selectCell(colourBox(), cell);
        for (const auto& [x, y] : points) addMarker(x, y, 0, 0);
        if (!createObject(kind, 1)) return nullptr;
        return lastObject();
    }
    DrawObject* ellipse(int x1, int y1, int x2, int y2, int cell = -1) { return make(kind_ellipse, {{x1, y1}, {x2, y2}}, cell); }
    DrawObject* rectangle(int x1, int y1, int x2, int y2, int cell = -1) {
        return make(kind_polygon, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, cell);
    }

    // Fills the pool with small objects at (x, y) until fewer than `bytes` are free.
    void fillPoolBelow(uint32_t bytes, int x, int y) {
        while (poolFreeBytes() >= bytes) {
            const int free = static_cast<int>(poolFreeBytes());
            if (free < polygonRecordSize(3)) {
                ASSERT_NE(ellipse(x, y, x + 20, y + 20, 2), nullptr);
                continue;
            }
            const int n = std::min(max_polygon_points, (free - object_header_bytes) / 4);
            for (int i = 0; i < n - 1; ++i) addMarker(x + i % 7, y + i % 5 + (i % 3), 0, 0);
            addMarker(x, y, 0, 0);
            ASSERT_EQ(createObject(kind_polygon, 1), 1);
        }
    }

    static int pixel(int x, int y) { return vga::pixels()[y * vga::geometry().width + x]; }
    static std::vector<uint8_t> screenPixels() {
        const vga::Geometry& g = vga::geometry();
        return std::vector<uint8_t>(vga::pixels(), vga::pixels() + g.width * g.height);
    }

    // The colour number of every pixel of a snapshot of this mode.
    static std::vector<int> coloursOf(const PngImage& png) {
        std::map<uint32_t, int> index;
        for (int c = 15; c >= 0; --c) index[vga::rgb_of(static_cast<uint8_t>(c))] = c;
        std::vector<int> out;
        out.reserve(png.rgb.size());
        for (uint32_t rgb : png.rgb) out.push_back(index.count(rgb) ? index[rgb] : -1);
        return out;
    }

    // Runs `action`; its first message box waits, is photographed and closed with Enter.
    // True when that box was message `number` (the rectangle it covers holds the same
    // pixels as message `number` shown on its own).
    bool showsMessage(int number, const std::function<void()>& action) {
        const std::string shot = dir.file("shown.png");
        std::remove(shot.c_str());
        script("mouse 639 479\nsnap " + shot + "\nkey Enter\n");  // the pointer out of the box
        action();
        const std::optional<PngImage> shown = read_png(shot);
        if (!shown) return false;
        const std::vector<uint8_t> keep = screenPixels();
        script("mouse 639 479\nsnap " + dir.file("alone.png") + "\nkey Enter\n");
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
        show_message(number, &x1, &y1, &x2, &y2, &saved);
        std::copy(keep.begin(), keep.end(), vga::pixels());
        const std::optional<PngImage> alone = read_png(dir.file("alone.png"));
        if (!alone) return false;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (shown->at(x, y) != alone->at(x, y)) return false;
        return true;
    }

    // Runs `action` with message boxes that close by themselves; the number shown.
    static int messagesDuring(const std::function<void()>& action) {
        demoRunning = 1;
        demoMessageCount = 0;
        action();
        demoRunning = 0;
        return demoMessageCount;
    }
};

// The tests of typed text: the messages shown recorded (tests/ui/message_log.h) and the
// drawing settings fresh for every test.
class TextEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        shownMessages.clear();
        set_message_handler(recordMessage);
        drawSettings = DrawSettings{};
    }
    void TearDown() override {
        set_message_handler(nullptr);
        drawSettings = DrawSettings{};
        EditorTest::TearDown();
    }
};
