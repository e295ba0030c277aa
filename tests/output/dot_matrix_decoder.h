// What a dot-matrix printer makes of a byte stream: the dots it puts on the page. Two
// printer languages: the ESC-code language of the Epson, IBM, Star and ThinkJet
// (alternate mode) printers, and the Okidata 7-pin graphics mode. Written from the
// printers' command sets, not from the drivers: a printer model says which commands the
// printer knows and the sizes of its units, and whatever the printer would not take
// (an unknown command, a colour it has not got, dots beyond the line or the sheet,
// text where only graphics belongs) is reported as a fault.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace printer_test {

// Fine grids that every density and feed unit of these printers divides.
constexpr int h_units = 2880;  // per inch, across the paper
constexpr int v_units = 4320;  // per inch, down the paper

// Dots at (pin row, dot column) from the top left corner of the sheet, each with the
// colours printed there (bit n = colour n; colour 0 is black).
class DotRaster {
public:
    void add(int row, int column, uint8_t colours) {
        if (static_cast<std::size_t>(row) >= rows_.size()) rows_.resize(static_cast<std::size_t>(row) + 1);
        std::vector<uint8_t>& r = rows_[static_cast<std::size_t>(row)];
        if (static_cast<std::size_t>(column) >= r.size()) r.resize(static_cast<std::size_t>(column) + 1, 0);
        r[static_cast<std::size_t>(column)] |= colours;
    }
    uint8_t at(std::size_t row, std::size_t column) const {
        if (row >= rows_.size() || column >= rows_[row].size()) return 0;
        return rows_[row][column];
    }
    std::size_t rowCount() const { return rows_.size(); }
    std::size_t columnCount() const {
        std::size_t n = 0;
        for (const auto& r : rows_) n = std::max(n, r.size());
        return n;
    }
    std::size_t dotCount() const {
        std::size_t n = 0;
        for (const auto& r : rows_)
            for (uint8_t c : r) n += c != 0;
        return n;
    }

private:
    std::vector<std::vector<uint8_t>> rows_;
};

// Where two rasters differ: at most a few places, for a failure message; empty when
// they are the same.
inline std::string raster_differences(const DotRaster& want, const DotRaster& got) {
    std::string text;
    int shown = 0;
    const std::size_t rows = std::max(want.rowCount(), got.rowCount());
    const std::size_t columns = std::max(want.columnCount(), got.columnCount());
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            if (want.at(r, c) != got.at(r, c) && shown++ < 8)
                text += " (row " + std::to_string(r) + ", column " + std::to_string(c) + "): want " +
                        std::to_string(want.at(r, c)) + " got " + std::to_string(got.at(r, c)) + ";";
    if (shown > 8) text += " and " + std::to_string(shown - 8) + " more";
    return text;
}

// A printed page.
struct DotPage {
    DotRaster dots;
    int density = 0;        // dots an inch of the bit images, across the paper
    int formFeeds = 0;
    int lowestRow = -1;     // the lowest pin row printed
    bool printedAfterFeed = false;
    std::vector<std::string> faults;
};

inline std::string hex_byte(int b) {
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(b >> 4) & 15] + digits[b & 15];
}

// ----- the ESC-code printers -----------------------------------------------------------

struct StarMode {
    int m, density, pins;  // ESC "*" m: dots an inch and pins (8 or 24) of the mode
};
constexpr StarMode epson9Star[] = {{0, 60, 8}, {1, 120, 8}, {2, 120, 8}, {3, 240, 8},
                                   {4, 80, 8}, {5, 72, 8},  {6, 90, 8},  {7, 144, 8}};
constexpr StarMode epson24Star[] = {{0, 60, 8},   {1, 120, 8},  {2, 120, 8},  {3, 240, 8},
                                    {4, 80, 8},   {6, 90, 8},   {32, 60, 24}, {33, 120, 24},
                                    {38, 90, 24}, {39, 180, 24}, {40, 360, 24}};

struct EscPrinter {
    const char* name;
    int pinsPerInch;     // pitch of the pins down the paper
    int feedPerInch;     // unit of ESC "J" n and ESC "3" n (0: not known)
    int spacingPerInch;  // unit of ESC "A" n
    bool knowsInit;      // ESC "@"
    bool knowsMsb;       // ESC "#": cancel MSB control
    bool knowsColour;    // ESC "r" n, colours 0 to 6
    const StarMode* star;  // ESC "*" m, or null
    int starCount;
    int densityK, densityL, densityY, densityZ;  // the fixed bit-image commands
    int lineWidth;   // printable line, h units
    int pageLength;  // one sheet, v units
};

constexpr int letter = 11 * v_units;
constexpr EscPrinter epson9{"Epson 9-pin", 72, 216, 72, true, true, false, epson9Star, 8, 60, 120, 120, 240, 8 * h_units, letter};
// The MX has the Graftrax commands but no ESC "*".
constexpr EscPrinter epsonMx{"Epson MX", 72, 216, 72, true, true, false, nullptr, 0, 60, 120, 120, 240, 8 * h_units, letter};
constexpr EscPrinter epson24{"Epson LQ", 180, 180, 60, true, true, false, epson24Star, 11, 60, 120, 120, 240, 8 * h_units, letter};
constexpr EscPrinter epson24Colour{"Epson LQ colour", 180, 180, 60, true, true, true, epson24Star, 11, 60, 120, 120, 240, 8 * h_units, letter};
// The IBM printers know no ESC "@", ESC "#" nor ESC "*".
constexpr EscPrinter ibm{"IBM", 72, 216, 72, false, false, false, nullptr, 0, 60, 120, 120, 240, 8 * h_units, letter};
constexpr EscPrinter ibmColour{"IBM colour", 72, 216, 72, false, false, true, nullptr, 0, 60, 120, 120, 240, 8 * h_units, letter};
// The ThinkJet's alternate mode: a 96-dpi head of which 8 nozzles print a bit-image
// line, line spacing in its own 1/96 inch, double density 192 dots an inch on a line of
// 1280 dots.
constexpr EscPrinter thinkJet{"ThinkJet", 96, 0, 96, true, false, false, nullptr, 0, 96, 192, 0, 0, 1280 * (h_units / 192), letter};

class EscDecoder {
public:
    EscDecoder(const EscPrinter& p, const std::string& bytes) : p_(p), bytes_(bytes) {}

    DotPage run() {
        while (at_ < bytes_.size()) step();
        if (!pending_.empty()) fault("dots left in the line buffer at the end");
        return page_;
    }

private:
    struct Pending {
        int row, column;
    };
    const EscPrinter& p_;
    const std::string& bytes_;
    std::size_t at_ = 0;
    DotPage page_;
    long x_ = 0, y_ = 0;           // h and v units
    long spacing_ = v_units / 6;   // the power-on line spacing
    int colour_ = 0;
    std::vector<Pending> pending_;  // the line buffer: printed at CR, LF, ESC J, FF

    void fault(const std::string& what) {
        if (page_.faults.size() < 20) page_.faults.push_back(what + " at byte " + std::to_string(at_));
    }
    bool more(std::size_t n) {
        if (at_ + n <= bytes_.size()) return true;
        fault("the stream ends inside a command");
        at_ = bytes_.size();
        return false;
    }
    int next() { return static_cast<uint8_t>(bytes_[at_++]); }

    void printLine() {
        for (const Pending& d : pending_) {
            page_.dots.add(d.row, d.column, static_cast<uint8_t>(1u << colour_));
            if (d.row > page_.lowestRow) page_.lowestRow = d.row;
            if (page_.formFeeds > 0) page_.printedAfterFeed = true;
        }
        pending_.clear();
    }
    void feed(long units) {
        printLine();
        y_ += units;
    }

    void step() {
        const int b = next();
        switch (b) {
        case 0x0D: printLine(); x_ = 0; return;
        case 0x0A: feed(spacing_); return;
        case 0x0C: printLine(); ++page_.formFeeds; x_ = 0; y_ = 0; return;
        case 0x18: pending_.clear(); return;  // CAN: what is not printed yet is dropped
        case 0x1B: escape(); return;
        default: fault(b < 0x20 ? "control byte " + hex_byte(b) : "text byte " + hex_byte(b));
        }
    }

    void escape() {
        if (!more(1)) return;
        const int c = next();
        switch (c) {
        case '@':
            if (!p_.knowsInit) return fault(std::string(p_.name) + " knows no ESC @");
            pending_.clear();
            spacing_ = v_units / 6;
            colour_ = 0;
            return;
        case '#':
            if (!p_.knowsMsb) return fault(std::string(p_.name) + " knows no ESC #");
            return;
        case 'J':
        case '3': {
            if (!more(1)) return;
            const int n = next();
            if (!p_.feedPerInch) return fault(std::string(p_.name) + " knows no ESC J or ESC 3");
            if (c == 'J') feed(n * (v_units / p_.feedPerInch));
            else spacing_ = n * (v_units / p_.feedPerInch);
            return;
        }
        case 'A':
            if (!more(1)) return;
            spacing_ = next() * (v_units / p_.spacingPerInch);
            return;
        case '2': spacing_ = v_units / 6; return;
        case 'r': {
            if (!more(1)) return;
            const int n = next();
            if (!p_.knowsColour) return fault(std::string(p_.name) + " knows no ESC r");
            if (n > 6) return fault("ESC r with colour " + hex_byte(n) + ", not one of 0 to 6");
            printLine();  // the colour changes for what follows
            colour_ = n;
            return;
        }
        case 'K': return bitImage(p_.densityK, 8);
        case 'L': return bitImage(p_.densityL, 8);
        case 'Y': return bitImage(p_.densityY, 8);
        case 'Z': return bitImage(p_.densityZ, 8);
        case '*': {
            if (!more(1)) return;
            const int m = next();
            for (int i = 0; i < p_.starCount; ++i)
                if (p_.star[i].m == m) return bitImage(p_.star[i].density, p_.star[i].pins);
            return fault(std::string(p_.name) + " has no ESC * mode " + std::to_string(m));
        }
        default: fault("unknown command ESC " + hex_byte(c));
        }
    }

    void bitImage(int density, int pins) {
        if (!more(2)) return;
        const int n = next() | (next() << 8);
        if (density == 0) return fault(std::string(p_.name) + " has no such bit-image command");
        if (page_.density && page_.density != density) fault("bit images of two densities");
        page_.density = density;
        const int bytesPerColumn = pins / 8;
        if (!more(static_cast<std::size_t>(n) * bytesPerColumn)) return;
        const long pitch = v_units / p_.pinsPerInch, step = h_units / density;
        if (y_ % pitch || x_ % step) fault("a bit image off the dot grid");
        const int row = static_cast<int>(y_ / pitch);
        for (int i = 0; i < n; ++i) {
            if (x_ + step > p_.lineWidth) {
                fault("dots beyond the printable line");
                at_ += static_cast<std::size_t>((n - i) * bytesPerColumn);
                return;
            }
            const int column = static_cast<int>(x_ / step);
            for (int k = 0; k < bytesPerColumn; ++k) {
                const int byte = next();
                for (int bit = 0; bit < 8; ++bit)
                    if (byte & (0x80 >> bit)) pending_.push_back({row + 8 * k + bit, column});
            }
            x_ += step;
        }
        if ((row + pins) * pitch > p_.pageLength) fault("pins below the end of the sheet");
    }
};

inline DotPage decodeEsc(const EscPrinter& p, const std::string& bytes) { return EscDecoder(p, bytes).run(); }

// ----- Okidata -----------------------------------------------------------------------------
// Text mode: RS (1Eh) 10 pitch and FS (1Ch) 12 pitch, which also set the graphics density
// (60 or 72 dots an inch); ETX (03h) enters graphics. In graphics every byte is a column
// of 7 dots, bit 0 the top pin, bit 7 clear; ETX is the escape: ETX ETX prints the column
// 03h, ETX SO ends the line (carriage return and a 7-pin feed), ETX STX leaves graphics.
// Pins are 1/72 inch apart; the line is 8 inches, the sheet 11.
inline DotPage decodeOkidata(const std::string& bytes) {
    DotPage page;
    int density = 60, x = 0, y = 0;
    bool graphics = false;
    auto fault = [&](const std::string& what, std::size_t at) {
        if (page.faults.size() < 20) page.faults.push_back(what + " at byte " + std::to_string(at));
    };
    auto column = [&](int byte, std::size_t at) {
        if (byte & 0x80) fault("a graphics byte with bit 7 set", at);
        if (x >= 8 * density) return fault("dots beyond the printable line", at);
        page.density = density;
        for (int bit = 0; bit < 7; ++bit)
            if (byte & (1 << bit)) {
                page.dots.add(y + bit, x, 1);
                if (y + bit > page.lowestRow) page.lowestRow = y + bit;
                if (page.formFeeds > 0) page.printedAfterFeed = true;
            }
        if (y + 7 > 11 * 72) fault("pins below the end of the sheet", at);
        ++x;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int b = static_cast<uint8_t>(bytes[i]);
        if (graphics) {
            if (b != 0x03) {
                column(b, i);
                continue;
            }
            if (i + 1 == bytes.size()) {
                fault("the stream ends after ETX", i);
                break;
            }
            const int c = static_cast<uint8_t>(bytes[++i]);
            if (c == 0x03) column(c, i);
            else if (c == 0x0E) x = 0, y += 7;
            else if (c == 0x02) graphics = false;
            else fault("ETX followed by " + hex_byte(c), i);
            continue;
        }
        switch (b) {
        case 0x1E: density = 60; break;
        case 0x1C: density = 72; break;
        case 0x03: graphics = true; break;
        case 0x0D: x = 0; break;
        case 0x0A: y += 12; break;
        case 0x0C: ++page.formFeeds, x = 0, y = 0; break;
        default: fault(b < 0x20 ? "control byte " + hex_byte(b) : "text byte " + hex_byte(b), i);
        }
    }
    if (graphics) fault("the stream ends in graphics mode", bytes.size());
    return page;
}

}  // namespace printer_test
