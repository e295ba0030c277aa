// The settings of the virtual PC (QMX_ environment variables), read once at start-up.
// A value that cannot be understood ends the process before anything else runs, with
// one plain line that names the variable and the value (see settings.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace settings {

enum class HostKind { sdl, headless };
enum class MouseKind { none, one_button, two_buttons };

// Adapter codes as the graphics library's detection numbers them.
enum class Adapter : int {
    cga = 1, mcga = 2, ega = 3, ega64 = 4, egamono = 5, ibm8514 = 6,
    hercules = 7, att400 = 8, vga = 9, pc3270 = 10,
};

struct TimeOfDay {
    int year = 1993, month = 6, day = 1;  // the fixed date of repeatable runs
    int hour = 9, minute = 0, second = 0;
};

struct Settings {
    HostKind host = HostKind::sdl;
    std::optional<std::string> input_script;   // QMX_INPUT
    std::string snapshots_dir = ".";           // QMX_SNAPSHOTS
    Adapter adapter = Adapter::vga;            // QMX_ADAPTER
    MouseKind mouse = MouseKind::two_buttons;  // QMX_MOUSE
    uint32_t memory_kb = 640;                  // QMX_MEMORY_KB: conventional memory, the heap included
    int dos_major = 5, dos_minor = 0;          // QMX_DOS_VERSION
    std::array<std::optional<std::string>, 26> drives;  // QMX_DRIVE_A .. QMX_DRIVE_Z
    std::array<std::optional<std::string>, 3> lpt;      // QMX_LPT1 .. QMX_LPT3
    std::array<std::optional<std::string>, 4> com;      // QMX_COM1 .. QMX_COM4
    TimeOfDay start_time;                      // QMX_TIME
    bool start_time_given = false;
};

// Reads the environment once; on a bad value prints the line to standard error and
// exits with code 2.
void load_from_environment();

// For tests: parse one variable's text; returns an error line, or nothing when the
// value is good (and then stores it in `into`).
std::optional<std::string> parse(const std::string& name, const std::string& value, Settings& into);

const Settings& get();
Settings& mutable_for_tests();

}  // namespace settings
