// File output: a whole 640 x 480 conversion written as "TIFF (color)" to a disk file
// (the temporary bit map, the rename and the conversion included), beside the same
// conversion without output, and the whole job from a cold virtual PC to a written TIFF.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/virtual_pc.h"
#include "core/program.h"
#include "engine/packing.h"
#include "engine/stereo.h"
#include "output/channel.h"
#include "output/formats.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/host/host.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"
#include "tests/support/level_picture.h"
#include "video/gfx/graphics.h"
#include "video/pointer.h"
#include "video/video_modes.h"

namespace {

constexpr int W = 640, H = 480;
constexpr int tiff_color = 25;

// A folder for drive D:, made once per run and removed at the end.
char output_folder[] = "/tmp/qmx-bench-XXXXXX";
const char* outputFolder() {
    static const bool made = [] {
        if (!::mkdtemp(output_folder)) std::abort();
        std::atexit([] {
            ::unlink((std::string(output_folder) + "/BENCH.TIF").c_str());
            ::rmdir(output_folder);
        });
        return true;
    }();
    (void)made;
    return output_folder;
}

ColorMap benchMap() {
    ColorMap m;
    setDefaultColorMap(m, 16);
    m.relative = 0;
    return m;
}

// The virtual PC of this process, started afresh: heap, DOS with C: and D:, host, BIOS,
// the video adapter and the 640 x 480 mode.
void startMachine() {
    settings::Settings& s = settings::mutable_for_tests();
    s = settings::Settings{};
    s.host = settings::HostKind::headless;
    const std::string file = QMX_PROGRAM_FILE;
    s.drives[2] = file.substr(0, file.rfind('/'));
    s.drives[3] = outputFolder();
    heap::init(640 * 1024);
    dos::init(file.c_str());
    host::start();
    bios::start();
    programPath = dos::program_argv0().c_str();
    close_video();
    if (!check_video_adapter()) std::abort();
    set_video_mode(gfx::VGA, 2, nullptr);
}

const std::vector<uint8_t>& picture() {
    static const std::vector<uint8_t> pixels = [] {
        startMachine();
        draw_level_picture();
        return std::vector<uint8_t>(vga::pixels(), vga::pixels() + W * H);
    }();
    return pixels;
}

// The pass after the file selector: create the file, open the format, convert, show.
void convertToFile(int format, const ColorMap& map) {
    preparePass(1);
    std::strcpy(outputFileName, "D:\\BENCH.TIF");
    dos::File* stream = dos::fopen(outputFileName, "wb");
    if (!stream || !outputFormats[format].open(stream, format, 1, 0)) std::abort();
    uint8_t* buffer = runConversion(0, 0, W, H, map);
    if (!buffer || stereoPass.errorStatus()) std::abort();
    displayBuffer(0, 0, W, H, buffer, false);
    heap::free(buffer);
}

void BM_WholeConversionNoOutput640x480(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = picture();
    const ColorMap map = benchMap();
    for (auto _ : state) {
        putPictureBack(state, pixels);
        convertAndDisplay(W, H, map);
    }
}
BENCHMARK(BM_WholeConversionNoOutput640x480)->Unit(benchmark::kMicrosecond);

void BM_WholeConversionToTiffFile640x480(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = picture();
    const ColorMap map = benchMap();
    for (auto _ : state) {
        putPictureBack(state, pixels);
        convertToFile(tiff_color, map);
    }
}
BENCHMARK(BM_WholeConversionToTiffFile640x480)->Unit(benchmark::kMicrosecond);

// From nothing to a written TIFF: the virtual PC started, the graphics driver read from
// the program file, the mode set, the picture drawn, converted and written.
void BM_StartToTiffFile640x480(benchmark::State& state) {
    const ColorMap map = benchMap();
    for (auto _ : state) {
        startMachine();
        draw_level_picture();
        convertToFile(tiff_color, map);
    }
}
BENCHMARK(BM_StartToTiffFile640x480)->Unit(benchmark::kMicrosecond);

}  // namespace
