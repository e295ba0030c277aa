// Runs the host probe with one script in a window (under Xvfb, QMX_HOST=sdl) and
// headless, and checks that every snapshot is the same picture, pixel for pixel.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: snap_compare <host_probe>\n");
        return 2;
    }
    const std::string probe = argv[1];
    TempDir dir;
    dir.write("probe.txt",
              "mouse 100 80\nsnap vga.png\nkey Enter\n"
              "mouse 51 60\nsnap cga.png\nkey Enter\n"
              "snap text.png\nkey Enter\n");
    TempDir window_snaps, headless_snaps;
    // In a sanitizer build the leak check covers the window run too (with the system
    // libraries' own leaks suppressed through LSAN_OPTIONS by the test).
    ProgramRun in_window = run_program({"/usr/bin/xvfb-run", "-a", probe},
                                       {{"QMX_HOST", "sdl"}, {"QMX_INPUT", dir.file("probe.txt")},
                                        {"QMX_SNAPSHOTS", window_snaps.path()}},
                                       dir.path());
    ProgramRun headless = run_program({probe}, {{"QMX_HOST", "headless"}, {"QMX_INPUT", dir.file("probe.txt")},
                                                {"QMX_SNAPSHOTS", headless_snaps.path()}},
                                      dir.path());
    if (in_window.exit_code != 0 || headless.exit_code != 0) {
        std::fprintf(stderr, "window run: %d %s\nheadless run: %d %s\n", in_window.exit_code, in_window.err.c_str(),
                     headless.exit_code, headless.err.c_str());
        return 1;
    }
    int failures = 0;
    for (const char* name : {"vga.png", "cga.png", "text.png"}) {
        auto a = read_png(window_snaps.file(name));
        auto b = read_png(headless_snaps.file(name));
        if (!a || !b) {
            std::fprintf(stderr, "%s: missing (window %d, headless %d)\n", name, a ? 1 : 0, b ? 1 : 0);
            ++failures;
        } else if (a->width != b->width || a->height != b->height || a->rgb != b->rgb) {
            std::fprintf(stderr, "%s: the window's picture differs from the headless one\n", name);
            ++failures;
        }
    }
    if (failures == 0) std::printf("window and headless snapshots are the same\n");
    return failures == 0 ? 0 : 1;
}
