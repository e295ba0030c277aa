/*
 * Turns the command line into an Options value, checking each value as it is read. parseOptions
 * walks argv once: a plain argument becomes an input, and an option is looked up in two static
 * tables, whose row holds the setter that checks its value and writes it into Options. A setter
 * answers nullopt when it took the value, or one line of fault text, and the first fault ends the
 * parse. Setters for number ranges rest on two strict readers, one for whole numbers and one for
 * decimals, which take the full text or nothing. The help text is separate from the tables, so a
 * new option has to be entered in both.
 */
#include "cli/options.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// A decimal number and nothing else. strtod rather than from_chars: the browser build's
// C++ library reads no floating point with from_chars; no locale is ever set, so '.' is
// the point.
bool decimal(const std::string& text, double& out) {
    // strtod skips leading white space and reads nothing from an empty text, leaving end on the
    // closing zero; both would pass the test below, so they are refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == 0;
}

// from_chars takes a minus sign but no plus sign or leading space. Trailing text ("12x") leaves p
// short of the end, and a value too big for long long sets ec; on any of these out keeps its old
// value.
bool number(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < min || v > max) return false;
    out = v;
    return true;
}

using Setter = std::function<std::optional<std::string>(Options&, const std::string&)>;

// The bounds must fit an int, since the checked value is narrowed to one. `what` is the option's
// name and opens the fault line; on a fault `into` is not written.
std::optional<std::string> intOption(const std::string& value, long long min, long long max, const char* what, int& into) {
    long long v = 0;
    if (!number(value, min, max, v))
        return std::string(what) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
               ", not '" + value + "'";
    into = static_cast<int>(v);
    return std::nullopt;
}

std::optional<std::string> strip(Options& o, const std::string& v) {
    if (auto fault = intOption(v, 8, 80, "--strip", o.strip)) return fault;
    // The range alone lets 20 through, but 20 % 8 is 4, so it is refused here. As 0 is below the
    // range, strip == 0 can go on meaning that no width was given.
    if (o.strip % 8) return "--strip must be a multiple of 8, not " + v;
    return std::nullopt;
}

// Read as long long because the top of the range does not fit a signed 32-bit int. The field is
// optional, so --seed 0 is a real seed and differs from no seed at all.
std::optional<std::string> seed(Options& o, const std::string& v) {
    long long s = 0;
    if (!number(v, 0, 4294967295LL, s)) return "--seed must be a whole number from 0 to 4294967295, not '" + v + "'";
    o.seed = static_cast<uint32_t>(s);
    return std::nullopt;
}

std::optional<std::string> map(Options& o, const std::string& v) {
    if (v == "absolute") o.relative = 0;
    else if (v == "relative") o.relative = 1;
    else return "--map is absolute or relative, not '" + v + "'";
    return std::nullopt;
}

// The place in the list is the shift itself: "4" stands at index 2, and 1 << 2 is 4. The sizes
// must therefore stay in rising powers of two, starting at 1.
std::optional<std::string> quantum(Options& o, const std::string& v) {
    constexpr std::array<const char*, 4> sizes = {"1", "2", "4", "8"};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (v == sizes[i]) {
            o.quantumShift = static_cast<int>(i);
            return std::nullopt;
        }
    return "--quantum is 1, 2, 4 or 8, not '" + v + "'";
}

std::optional<std::string> levels(Options& o, const std::string& v) {
    // A second --levels replaces the first list instead of adding to it.
    o.levels.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = v.find(',', start);
        const std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long level = 0;
        // An empty item is a fault too, because number() refuses empty text: "1,,2" fails, and so
        // does "1,2,", where the last item starts at the very end of the text. "0,-3" gives the
        // items "0" and "-3".
        if (!number(item, -15, 15, level)) return "--levels takes up to 16 numbers from -15 to 15, not '" + v + "'";
        o.levels.push_back(static_cast<int>(level));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is tested once the list is read, so a bad number anywhere in a long list is
    // reported before its length.
    if (o.levels.size() > 16) return "--levels takes at most 16 numbers, one for each colour";
    return std::nullopt;
}

std::optional<std::string> depthFraction(Options& o, const std::string& v) {
    double f = 0;
    // Written as a negated range so that NaN, which strtod accepts and which fails every
    // comparison, is refused. 0 is shut out as well, since it marks the fraction as not given.
    if (!decimal(v, f) || !(f > 0 && f < 1))
        return "--depth-fraction must be a number between 0 and 1 (such as 0.25), not '" + v + "'";
    o.depthFraction = f;
    return std::nullopt;
}

std::optional<std::string> size(Options& o, const std::string& v) {
    const std::size_t x = v.find_first_of("xX");
    long long w = 0, h = 0;
    // Splits at the first x, so in "640x480x2" the second part is "480x2", which number() refuses.
    // Both sides are checked before either is stored; only each side is bounded here, not the
    // product.
    if (x == std::string::npos || !number(v.substr(0, x), 1, 16384, w) || !number(v.substr(x + 1), 1, 16384, h))
        return "--size is WIDTHxHEIGHT, each from 1 to 16384, not '" + v + "'";
    o.sizeWidth = static_cast<int>(w);
    o.sizeHeight = static_cast<int>(h);
    return std::nullopt;
}

// One option as the parser sees it. takesValue decides whether the parser fetches a value; a
// setter without one is called with an empty text and ignores it.
struct OptionRow {
    const char* name;   // long name
    char letter;        // short name, 0 for none
    bool takesValue;
    Setter set;
};

// Lets a switch end in the same kind of answer as the setters that can fail. It only ever turns a
// switch on, so repeating one changes nothing.
std::optional<std::string> flag(bool& b) {
    b = true;
    return std::nullopt;
}

// Built on the first call and kept, so pointers to its rows stay good. The array's size must match
// the rows: one too small does not compile, one too large leaves a row with a null name that
// findLong would compare with. --level-picture and --depth-map write the same field, so the later
// one wins.
const std::array<OptionRow, 23>& optionRows() {
    static const std::array<OptionRow, 23> rows = {{
        // long name, short name, takes a value, what it sets
        {"output", 'o', true, [](Options& o, const std::string& v) { o.output = v; return std::optional<std::string>(); }},
        {"format", 'f', true, [](Options& o, const std::string& v) { o.format = v; return std::optional<std::string>(); }},
        {"reveal", 0, true, [](Options& o, const std::string& v) { o.reveal = v; return std::optional<std::string>(); }},
        {"pattern", 0, true, [](Options& o, const std::string& v) { o.pattern = v; return std::optional<std::string>(); }},
        {"strip", 's', true, strip},
        {"seed", 0, true, seed},
        {"invert", 0, false, [](Options& o, const std::string&) { return flag(o.invert); }},
        {"cross-eyed", 0, false, [](Options& o, const std::string&) { return flag(o.crossEyed); }},
        {"fusion-dots", 0, false, [](Options& o, const std::string&) { return flag(o.fusionDots); }},
        {"scale-to-fit", 0, false, [](Options& o, const std::string&) { return flag(o.scaleToFit); }},
        {"depth", 'd', true, [](Options& o, const std::string& v) { return intOption(v, 1, 255, "--depth", o.depth); }},
        {"depth-fraction", 0, true, depthFraction},
        {"level-picture", 0, false, [](Options& o, const std::string&) { o.reading = 1; return std::optional<std::string>(); }},
        {"depth-map", 0, false, [](Options& o, const std::string&) { o.reading = 0; return std::optional<std::string>(); }},
        {"map", 0, true, map},
        {"quantum", 0, true, quantum},
        {"levels", 0, true, levels},
        {"size", 0, true, size},
        {"jobs", 'j', true, [](Options& o, const std::string& v) { return intOption(v, 1, 1024, "--jobs", o.jobs); }},
        {"quiet", 'q', false, [](Options& o, const std::string&) { return flag(o.quiet); }},
        {"help", 'h', false, [](Options& o, const std::string&) { return flag(o.help); }},
        {"formats", 0, false, [](Options& o, const std::string&) { return flag(o.listFormats); }},
        {"version", 0, false, [](Options& o, const std::string&) { return flag(o.version); }},
    }};
    return rows;
}

// A decimal number in min .. max.
std::optional<std::string> decimalOption(const std::string& value, double min, double max, const char* what, double& into) {
    double v = 0;
    // The negated range refuses NaN as well as values outside it; infinity fails against the
    // finite bounds.
    if (!decimal(value, v) || !(v >= min && v <= max)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", min, max);
        return std::string(what) + " must be a number from " + range + ", not '" + value + "'";
    }
    into = v;
    return std::nullopt;
}

// A length in inches: a number with in, mm or cm after it (inches without).
std::optional<std::string> eyeSeparation(Options& o, const std::string& v) {
    struct Unit {
        const char* name;
        double inches;
    };
    // The factors turn one unit into inches: 64mm is 64 / 25.4, about 2.52 inches.
    static const std::array<Unit, 3> units = {{{"in", 1.0}, {"mm", 1 / 25.4}, {"cm", 1 / 2.54}}};
    std::string number = v;
    double perUnit = 1.0;
    for (const Unit& u : units)
        if (v.size() > 2 && v.compare(v.size() - 2, 2, u.name) == 0) {
            number = v.substr(0, v.size() - 2);
            perUnit = u.inches;
        }
    double length = 0;
    // The limits are turned into the user's unit, so for mm they run from 0.254 to 2540. The fault
    // text of decimalOption would show those converted limits, so it is dropped for one that
    // speaks of inches.
    if (decimalOption(number, 0.01 / perUnit, 100 / perUnit, "--eye-separation", length))
        return "--eye-separation is a length such as 2.5in, 64mm or 6.4cm, from 0.01 to 100 inches, not '" + v + "'";
    o.eyeSeparation = length * perUnit;
    return std::nullopt;
}

std::optional<std::string> guides(Options& o, const std::string& v) {
    // The index is stored as the setting, so the order of the names is part of the meaning of
    // Options::guides.
    constexpr std::array<const char*, 3> places = {"none", "top", "bottom"};
    for (std::size_t i = 0; i < places.size(); ++i)
        if (v == places[i]) {
            o.guides = static_cast<int>(i);
            return std::nullopt;
        }
    return "--guides is top, bottom or none, not '" + v + "'";
}

// What only the pass off the workshop's screens knows.
const std::array<OptionRow, 9>& offScreenRows() {
    static const std::array<OptionRow, 9> rows = {{
        {"dpi", 0, true, [](Options& o, const std::string& v) { return decimalOption(v, 1, 10000, "--dpi", o.dpi); }},
        {"eye-separation", 0, true, eyeSeparation},
        {"guides", 0, true, guides},
        {"guide-size", 0, true, [](Options& o, const std::string& v) { return intOption(v, 1, 1000, "--guide-size", o.guideSize); }},
        {"pattern-scale", 0, true, [](Options& o, const std::string& v) { return decimalOption(v, 0.01, 100, "--pattern-scale", o.patternScale); }},
        {"texture", 0, true, [](Options& o, const std::string& v) { o.texture = v; return std::optional<std::string>(); }},
        {"tileable", 0, false, [](Options& o, const std::string&) { return flag(o.tileable); }},
        {"animate", 0, false, [](Options& o, const std::string&) { return flag(o.animate); }},
        {"fps", 0, true, [](Options& o, const std::string& v) { return intOption(v, 1, 100, "--fps", o.fps); }},
    }};
    return rows;
}

// Names must match in full; a shortened one such as "--str" is unknown. The rows live in static
// tables, so the caller may keep the pointer.
const OptionRow* findLong(const std::string& name) {
    for (const OptionRow& r : optionRows())
        if (name == r.name) return &r;
    for (const OptionRow& r : offScreenRows())
        if (name == r.name) return &r;
    return nullptr;
}

// Searches the first table only, as no row of the second has a letter. Rows without one hold 0,
// which cannot match: the parser passes a character from inside a C string.
const OptionRow* findShort(char letter) {
    for (const OptionRow& r : optionRows())
        if (r.letter == letter) return &r;
    return nullptr;
}

}  // namespace

// Options may be partly filled when a fault comes back. --help and --version only set their fields
// and do not stop the walk, so a fault further along is still reported.
std::optional<std::string> parseOptions(int argc, char** argv, Options& o) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" counts as an input, and so does an empty argument, which also keeps arg[0]
        // from being looked at when there is none. After "--" even names that start with a dash
        // are inputs.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            o.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRow* row = nullptr;
        std::optional<std::string> value;
        std::string shown = arg;
        if (arg.rfind("--", 0) == 0) {
            const std::size_t eq = arg.find('=');
            // For "--strip=64" eq is 7, so the name is the 5 characters from 2, "strip", and the
            // value is "64". Only the first = splits, so a value may contain more of them.
            const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            row = findLong(name);
            shown = "--" + name;
            if (eq != std::string::npos) value = arg.substr(eq + 1);
        } else {
            row = arg.size() >= 2 ? findShort(arg[1]) : nullptr;
            shown = arg.substr(0, 2);
            // The rest of a short option is its value: "-s64" gives "64", while "-s=64" gives
            // "=64", which is refused. Switches cannot be joined, so "-qh" is answered with
            // "option -q takes no value".
            if (row && arg.size() > 2) {
                if (!row->takesValue) return "option " + shown + " takes no value";
                value = arg.substr(2);
            } else if (arg.size() > 2 && !row) {
                return "unknown option " + arg;
            }
        }
        if (!row) return "unknown option " + shown;
        if (!row->takesValue && value) return "option " + shown + " takes no value";
        // An empty value after = is still a value, so "--output=" does not swallow the next
        // argument.
        if (row->takesValue && !value) {
            if (i + 1 >= argc) return "option " + shown + " needs a value";
            // The next argument is taken whatever it looks like, which lets "-o -" and "--levels
            // -3,2" work.
            value = argv[++i];
        }
        if (auto fault = row->set(o, value.value_or(""))) return fault;
    }
    // Tested after the walk so that the order of the two options does not matter. Neither setter
    // accepts 0, so a nonzero field means the option was given.
    if (o.depth && o.depthFraction > 0) return "--depth and --depth-fraction both set the depth; give one of them";
    return std::nullopt;
}

std::string helpText() {
    // A raw string: line breaks and spaces print as they stand, and a closing bracket followed
    // directly by a double quote would end it early.
    return R"(Usage: tessarix INPUT... -o OUTPUT [OPTION]...
Turn depth maps into single-image random-dot stereograms with the engine of
Tessarix Workshop, and write them as PNG or in any of the workshop's printer
and file formats.

INPUT is a PNG, PGM, PPM, PCX, JPEG or TIFF picture; '-' reads standard input.
A grey or colour picture is a depth map: light is near. A picture of colour
numbers (a palette PNG of at most 16 colours, a PCX picture in one of the
workshop's layouts) is a level picture: each colour number goes through the
colour-to-level map, as in the workshop. A palette of more than 16 colours
and the PCX kinds of today's programs (8 bits, 24 bits) are depth maps.

Output:
  -o, --output FILE|DIR  where to write; '-' is standard output; with several
                         inputs a folder, which gets NAME.EXT for each; an
                         output that is one of the inputs is refused
  -f, --format NAME      the output format; by default from the extension of
                         FILE (png for a folder); --formats lists them
      --reveal FILE|DIR  also write the depth read back from the stereogram,
                         as a grey PNG
Stereogram:
  -s, --strip N          repeat width in pixels, a multiple of 8 up to 80
      --seed N           seed of the random dots (default: the time of day)
      --cross-eyed       for viewers who cross their eyes: the shift mirrored
      --fusion-dots      the two dots that help the eyes to fuse the picture
      --pattern FILE     repeat this picture instead of random dots
      --scale-to-fit     printer formats: scale the picture to the page
Depth maps:
      --invert           dark is near
      --depth-fraction F the share (0 < F < 1) of the background's separation
                         the nearest point loses; default 0.25, so the nearest
                         point keeps 3/4 of it (netpbm's pamstereogram -depth D
                         is F = D / (2 - D): its default 1/3 is F = 0.2)
  -d, --depth N          use N levels of depth instead, at most what the strip
                         allows (S / quantum - 1)
      --size WxH         scale the map to W x H pixels first
      --depth-map        read a palette or PCX picture as a depth map too
Level pictures:
      --level-picture    read a grey picture's values as colour numbers 0..15
      --map absolute|relative   how colour numbers become levels
      --quantum 1|2|4|8  pixels of shift for one level
      --levels A,B,...   the level of colour 0, 1, ... (up to 16)
Off the workshop's screens (PNG, GIF):
      --dpi N            the picture's resolution: with --eye-separation it sets
                         the far separation (eyes x dpi / 2; default 100 dpi),
                         and the PNG records it
      --eye-separation L the viewer's eyes, in in, mm or cm (default 2.5in)
      --guides top|bottom|none  the two guide marks one far separation apart
                         (default: top)
      --guide-size N     their size in pixels (default: a sixteenth of the far
                         separation, at least 4)
      --pattern-scale F  the --pattern at F times its own size, in its own
                         colours (default: as wide as the far separation)
      --texture FILE     paint this picture on the hidden surface
      --tileable         left and right edges join when the picture is tiled
      --animate          the inputs are the frames of one moving stereogram,
                         written to -o FILE as an animated PNG (or -o FILE.gif)
      --fps N            frames a second of a moving stereogram (default 10)
Running:
  -j, --jobs N           convert N files at once (default: one a core, no more
                         than the memory holds)
  -q, --quiet            no progress bar
  -h, --help             show this help and exit
      --formats          list the output formats and exit
      --version          show the version and exit

A picture of one of the workshop's screen sizes (320x200, 640x200, 640x350,
640x480, 720x348) is converted on that screen and gives the same bytes as the
workshop. Other sizes (and any size with the options for pictures off the
screens) are converted at their own size for PNG, up to 16384x16384, and fitted
into the 640x480 screen for the workshop's formats. A picture takes at least
three strips across: a narrow one gets the widest strip that fits.

Exit status: 0 when every file was converted, 1 when some file failed (one
line each on standard error; the others are still converted), 2 for bad usage.
)";
}
