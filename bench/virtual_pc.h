// The virtual PC in the benchmark process, switched on once for every benchmark: the
// headless host, the heap, DOS with the program file on C:, 640 x 480 x 16.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/colormap.h"
#include "core/program.h"
#include "engine/packing.h"
#include "engine/stereo.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/host/host.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"
#include "video/gfx/graphics.h"
#include "video/pointer.h"
#include "video/video_modes.h"

inline void bootVirtualPc() {
    static const bool booted = [] {
        settings::Settings& s = settings::mutable_for_tests();
        s.host = settings::HostKind::headless;
        const std::string file = QMX_PROGRAM_FILE;
        s.drives[2] = file.substr(0, file.rfind('/'));
        heap::init(640 * 1024);
        dos::init(file.c_str());
        host::start();
        bios::start();
        programPath = dos::program_argv0().c_str();
        if (!check_video_adapter()) std::abort();
        set_video_mode(gfx::VGA, 2, nullptr);
        return true;
    }();
    (void)booted;
}

// The picture put back on the screen before a timed conversion, outside the timing.
inline void putPictureBack(benchmark::State& state, const std::vector<uint8_t>& pixels) {
    state.PauseTiming();
    std::memcpy(vga::pixels(), pixels.data(), pixels.size());
    state.ResumeTiming();
}

// The whole conversion of a w x h screen without output: capture, the strips (with
// their progress marks) and the display of the result.
inline void convertAndDisplay(int w, int h, const ColorMap& map) {
    preparePass(1);
    uint8_t* buffer = runConversion(0, 0, w, h, map);
    displayBuffer(0, 0, w, h, buffer, false);
    heap::free(buffer);
}
