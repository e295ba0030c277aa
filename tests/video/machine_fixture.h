// A virtual PC in the test process: headless host, heap, DOS with the program file on
// C:, keyboard and mouse, and the video layer switched to a mode of the adapter.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/program.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "video/pointer.h"
#include "video/video_modes.h"

struct Machine {
    settings::Adapter adapter = settings::Adapter::vga;
    settings::MouseKind mouse = settings::MouseKind::two_buttons;
    int mode = 5;  // video mode started; -1 leaves graphics off
    uint32_t heapKb = 640;  // the arena itself, not the whole conventional memory
    std::optional<settings::TimeOfDay> start = std::nullopt;  // none: a minute after the clock's time
};

class VirtualPc : public ::testing::Test {
protected:
    TempDir dir;

    void boot(const Machine& m = {}) {
        settings::Settings& s = settings::mutable_for_tests();
        s = settings::Settings{};
        s.host = settings::HostKind::headless;
        s.adapter = m.adapter;
        s.mouse = m.mouse;
        s.start_time = m.start ? *m.start : a_minute_later();
        s.start_time_given = true;
        const std::string file = program_file();
        s.drives[2] = file.substr(0, file.rfind('/'));
        heap::init(std::size_t{m.heapKb} * 1024);
        dos::init(file.c_str());
        vga::set_text_mode();
        host::start();
        bios::start();
        mouse_driver::install();
        programPath = dos::program_argv0().c_str();
        forcedAdapter = 0;
        noMouse = 0;
        close_video();
        if (m.mode < 0) return;
        ASSERT_EQ(check_video_adapter(), 1);
        config.useMouse = 1;
        config.videoMode = static_cast<uint16_t>(m.mode);
        setDefaultColorMap(config.colorMap, video_modes()[static_cast<std::size_t>(m.mode)].colors == 2 ? 3 : video_modes()[static_cast<std::size_t>(m.mode)].colors);
        mouse_set_in_use(0);
        mouse_enable();
        set_configured_mode();
    }

    void TearDown() override {
        close_video();
        host::stop();
        settings::mutable_for_tests() = settings::Settings{};
    }

    // From here on the user's input is this script (one action a line, 10 ticks each).
    // The virtual clock starts again at each host start; it never goes back, so that the
    // times input remembers (the last click, the last repeat) stay in the past.
    void script(const std::string& text) {
        dir.write("input.txt", text);
        settings::mutable_for_tests().input_script = dir.file("input.txt");
        settings::mutable_for_tests().start_time = a_minute_later();
        host::start();
    }

    static settings::TimeOfDay a_minute_later() {
        const int seconds = static_cast<int>(host::clock::peek_ticks() / bios::ticks_per_second) + 60;
        settings::TimeOfDay t;
        t.hour = seconds / 3600 % 24;
        t.minute = seconds / 60 % 60;
        t.second = seconds % 60;
        return t;
    }

    // Keys typed ahead: event codes, 256 + scan code for extended keys.
    static void keys(std::initializer_list<int> codes) {
        ASSERT_LE(codes.size(), std::size_t{bios::keyboard_buffer_size});
        for (int code : codes) {
            bios::Key k;
            if (code < 256)
                k.ascii = static_cast<uint8_t>(code);
            else
                k.scan = static_cast<uint8_t>(code - 256);
            bios::push_key(k);
        }
    }

    // Moves the clock to the start of a tick, so that n ticks passed read as n.
    static void align_to_tick() {
        const uint32_t t = host::clock::peek_ticks();
        while (host::clock::peek_ticks() == t) host::clock::read_ticks();
    }

};

// The statement ends the process through InternalError with this module and line; its
// standard output (where the report goes) is sent to standard error for the check.
#define EXPECT_INTERNAL_ERROR(statement, module, line)                                        \
    EXPECT_EXIT(                                                                               \
        {                                                                                      \
            std::fflush(stdout);                                                               \
            ::dup2(2, 1);                                                                      \
            statement;                                                                         \
        },                                                                                     \
        ::testing::ExitedWithCode(1), "Internal Error: " module " line " #line)
