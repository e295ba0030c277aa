/*
 * Turns QMX_ variables of the environment into one Settings value shared by the whole process.
 * load_from_environment splits each entry at its first equals sign and passes both halves to
 * parse, which picks a branch by name and relies on small strict readers for numbers, versions and
 * dates. The results gather in a local Settings that replaces the shared one after the last entry
 * has passed, so get() shows the built-in defaults until then.
 */
#include "platform/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/heap/heap.h"

// POSIX gives the environment as an array of "NAME=value" strings ended by a null pointer.
extern char** environ;

namespace settings {
namespace {

Settings current;

struct AdapterName {
    const char* name;
    Adapter code;
};
// QMX_ADAPTER value, adapter code of the detection
constexpr AdapterName adapter_names[] = {
    {"cga", Adapter::cga},         {"mcga", Adapter::mcga},       {"ega", Adapter::ega},
    {"ega64", Adapter::ega64},     {"egamono", Adapter::egamono}, {"ibm8514", Adapter::ibm8514},
    {"hercules", Adapter::hercules}, {"att400", Adapter::att400}, {"vga", Adapter::vga},
    {"pc3270", Adapter::pc3270},
};
// The error text in parse spells these names out by hand, so a new adapter has to be added there
// too.
static_assert(std::size(adapter_names) == 10);

// Nine digits at most, so v peaks at 999999999 and cannot overflow 32 bits before the test against
// max. Signs, spaces and empty text are refused, and out is left alone on failure.
bool parse_uint(std::string_view text, uint32_t max, uint32_t& out) {
    if (text.empty() || text.size() > 9) return false;
    uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

// "5.00", "3.3", "2.10": major and minor as DOS reports them (minor in hundredths).
bool parse_dos_version(std::string_view text, int& major, int& minor) {
    auto dot = text.find('.');
    uint32_t ma = 0, mi = 0;
    if (dot == std::string_view::npos) {
        if (!parse_uint(text, 99, ma)) return false;
    } else {
        std::string_view frac = text.substr(dot + 1);
        if (!parse_uint(text.substr(0, dot), 99, ma) || frac.empty() || frac.size() > 2 || !parse_uint(frac, 99, mi))
            return false;
        // A single digit counts tenths: "3.3" gives mi = 3, then 30, the same as "3.30", while
        // "3.03" stays 3.
        if (frac.size() == 1) mi *= 10;
    }
    // Stored after both halves have passed, so a refused version leaves the caller's values as
    // they were.
    major = static_cast<int>(ma);
    minor = static_cast<int>(mi);
    return true;
}

bool days_valid(int y, int m, int d) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked first because it indexes the table below.
    if (m < 1 || m > 12 || d < 1) return false;
    // Century years are leap years when divisible by 400: 2000 has a 29 February, 1900 has not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// ISO 8601: "1993-06-01", "1993-06-01T09:30", "1993-06-01T09:30:15" (a space may stand for T).
bool parse_time(std::string_view text, TimeOfDay& out) {
    auto number = [&](std::size_t at, std::size_t len, uint32_t& v) {
        return at + len <= text.size() && parse_uint(text.substr(at, len), 9999, v);
    };
    uint32_t y, mo, d, h = 0, mi = 0, s = 0;
    // The length test comes first, which keeps the two index reads inside the text.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d)) return false;
    if (text.size() > 10) {
        // Once anything follows the date, hours and minutes are both required: "1993-06-01T09" is
        // refused.
        if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || text[13] != ':') return false;
        if (!number(11, 2, h) || !number(14, 2, mi)) return false;
        if (text.size() > 16) {
            // Seconds must end the text at exactly 19 characters, so a time zone or a fraction is
            // refused.
            if (text.size() != 19 || text[16] != ':' || !number(17, 2, s)) return false;
        }
    }
    // DOS dates start at 1980. The day is checked against its own month, so 1993-02-29 fails here
    // although its digits parse.
    if (y < 1980 || y > 2099 || !days_valid(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d)) ||
        h > 23 || mi > 59 || s > 59)
        return false;
    out = {static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d),
           static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s)};
    return true;
}

// Gives, for example, "QMX_MOUSE=3 is not understood: use none, 1 or 2".
std::string bad(const std::string& name, const std::string& value, const char* expected) {
    return name + "=" + value + " is not understood: " + expected;
}

}  // namespace

// Names match exactly, capitals included, and an unknown one is an error, so a misspelt variable
// is reported rather than ignored. A refused value leaves into unchanged.
std::optional<std::string> parse(const std::string& name, const std::string& value, Settings& into) {
    if (name == "QMX_HOST") {
        if (value == "sdl") into.host = HostKind::sdl;
        else if (value == "headless") into.host = HostKind::headless;
        else return bad(name, value, "use sdl or headless");
    } else if (name == "QMX_INPUT") {
        if (value.empty()) return bad(name, value, "give the path of an input script");
        into.input_script = value;
    } else if (name == "QMX_SNAPSHOTS") {
        if (value.empty()) return bad(name, value, "give a folder");
        into.snapshots_dir = value;
    } else if (name == "QMX_ADAPTER") {
        for (const auto& a : adapter_names)
            if (value == a.name) {
                into.adapter = a.code;
                return std::nullopt;
            }
        return bad(name, value, "use cga, mcga, ega, ega64, egamono, ibm8514, hercules, att400, vga or pc3270");
    } else if (name == "QMX_MOUSE") {
        if (value == "none") into.mouse = MouseKind::none;
        else if (value == "1") into.mouse = MouseKind::one_button;
        else if (value == "2") into.mouse = MouseKind::two_buttons;
        else return bad(name, value, "use none, 1 or 2");
    } else if (name == "QMX_MEMORY_KB") {
        uint32_t kb = 0;
        // The program's image alone takes the memory below the heap.
        constexpr uint32_t lowest = heap::arena_base_linear / 1024 + 16;
        // Ties the 144 in the error text below to the computed limit. The limit also keeps
        // platform::start from going below zero when it subtracts the arena's base from the memory
        // size.
        static_assert(lowest == 144);
        if (!parse_uint(value, 1024, kb) || kb < lowest) return bad(name, value, "give a size in KB from 144 to 1024");
        into.memory_kb = kb;
    } else if (name == "QMX_DOS_VERSION") {
        if (!parse_dos_version(value, into.dos_major, into.dos_minor))
            return bad(name, value, "give a version such as 5.00 or 3.30");
    } else if (name == "QMX_TIME") {
        if (!parse_time(value, into.start_time))
            return bad(name, value, "give a date and time such as 1993-06-01T09:30:00");
        // Tells a given time apart from the default, even when both are the same moment.
        into.start_time_given = true;
    } else if (name.size() == 11 && name.compare(0, 10, "QMX_DRIVE_") == 0 && name[10] >= 'A' && name[10] <= 'Z') {
        if (value.empty()) return bad(name, value, "give a folder");
        // The letter becomes an index from 0: QMX_DRIVE_C fills drives[2]. Whether the folder
        // exists is not checked here.
        into.drives[static_cast<std::size_t>(name[10] - 'A')] = value;
    } else if (name.size() == 8 && name.compare(0, 7, "QMX_LPT") == 0 && name[7] >= '1' && name[7] <= '3') {
        if (value.empty()) return bad(name, value, "give a device, a file or |command");
        into.lpt[static_cast<std::size_t>(name[7] - '1')] = value;
    } else if (name.size() == 8 && name.compare(0, 7, "QMX_COM") == 0 && name[7] >= '1' && name[7] <= '4') {
        if (value.empty()) return bad(name, value, "give a device, a file or |command");
        into.com[static_cast<std::size_t>(name[7] - '1')] = value;
    } else {
        return name + " is not a setting of this program";
    }
    return std::nullopt;
}

void load_from_environment() {
    Settings s;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // Variables of other programs are skipped; from here on, anything that begins with QMX_
        // must parse.
        if (!eq || std::strncmp(*e, "QMX_", 4) != 0) continue;
        std::string name(*e, static_cast<std::size_t>(eq - *e));
        if (auto error = parse(name, eq + 1, s)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            std::exit(2);
        }
    }
    current = s;
}

const Settings& get() { return current; }
// Changes made through this reference show in get() at once, without the checks of parse.
Settings& mutable_for_tests() { return current; }

}  // namespace settings
