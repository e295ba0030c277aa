// A reader of HP's PCL raster language, playing the printer: it takes a byte stream as a
// LaserJet / DeskJet or a ThinkJet (HP mode) would and lays the raster dots on a page.
// Written from the printer language itself: escape syntax (ESC, a parameterised
// character, a group character, value fields ended by a letter, lower-case letters
// combining several commands), reset (ESC E), raster resolution (ESC*t#R), cursor
// position in 1/300 inch (ESC*p#X, ESC*p#Y), start raster at the left edge or at the
// cursor (ESC*r0A, ESC*r1A), raster width (ESC*r#S), one raster row (ESC*b#W and its
// data; each row moves one raster row down), end raster (ESC*rB), and on the ThinkJet
// line feeds of 1/6 inch.
//
// Anything a printer would not take as intended is a fault: bytes outside an escape
// (they would print as text), unknown sequences, unsupported resolutions or widths, rows
// outside raster mode, dots off the paper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcl_reader {

constexpr uint8_t esc = 0x1B;

// One sheet (LaserJet: ejected by the reset after printing; ThinkJet: the job up to the
// reset). Dots in device units: 1/300 inch on the LaserJet; on the ThinkJet 1/192 inch
// across (a raster of 1280) and 1/96 inch down.
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;  // width x height, 1 = ink
    int rows = 0;              // raster rows received
    bool at(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
};

enum class Model { laserjet, thinkjet };

class Printer {
public:
    explicit Printer(Model model) : model_(model) { defaults(); }

    // Feeds the whole stream. Returns false at the first fault, described in fault().
    bool feed(const std::string& bytes) {
        data_ = &bytes;
        at_ = 0;
        while (at_ < bytes.size()) {
            const uint8_t b = next();
            if (b == esc) {
                if (!escape()) return false;
            } else if (b == '\n' && model_ == Model::thinkjet && !raster_) {
                cursorY_ += thinkjet_line_rows;
                ++lineFeeds_;
            } else {
                return fail("byte " + std::to_string(b) + " outside an escape sequence, printed as text");
            }
        }
        // What is still on the sheet at the end of the stream comes out when the printer
        // is reset or fed by hand; a ThinkJet's fanfold paper has no end of page.
        return true;
    }

    const std::vector<Sheet>& sheets() const { return sheets_; }
    const std::string& fault() const { return fault_; }
    bool pending() const { return marked_; }  // ink on a sheet not yet ejected
    int resets() const { return resets_; }
    int lineFeeds() const { return lineFeeds_; }

    // Raster state as the printer holds it (for checks of the header).
    int resolution() const { return resolution_; }
    int rasterWidth() const { return rasterWidth_; }

private:
    // The LaserJet's logical page of a Letter sheet in 1/300 inch; the ThinkJet's raster
    // at most 1280 dots of 1/192 inch.
    static constexpr int laser_width = 2400, laser_height = 3150;
    static constexpr int thinkjet_dots = 1280, thinkjet_height = 4000;
    static constexpr int thinkjet_line_rows = 16;  // 1/6 inch at 96 rows an inch

    Model model_;
    const std::string* data_ = nullptr;
    std::size_t at_ = 0;
    std::string fault_;
    std::vector<Sheet> sheets_;
    Sheet sheet_;
    bool marked_ = false;
    int resets_ = 0, lineFeeds_ = 0;
    int resolution_ = 75, rasterWidth_ = 640;
    int cursorX_ = 0, cursorY_ = 0;
    bool raster_ = false;
    int rasterX_ = 0, rasterY_ = 0;

    uint8_t next() { return static_cast<uint8_t>((*data_)[at_++]); }
    bool more() const { return at_ < data_->size(); }
    bool fail(const std::string& why) {
        fault_ = why + " (at byte " + std::to_string(at_) + ")";
        return false;
    }

    void newSheet() {
        sheet_ = Sheet{};
        sheet_.width = model_ == Model::laserjet ? laser_width : thinkjet_dots;
        sheet_.height = model_ == Model::laserjet ? laser_height : thinkjet_height;
        sheet_.ink.assign(static_cast<std::size_t>(sheet_.width) * sheet_.height, 0);
        marked_ = false;
    }

    void defaults() {
        newSheet();
        resolution_ = 75;
        rasterWidth_ = 640;
        cursorX_ = cursorY_ = 0;
        raster_ = false;
    }

    // ESC E: prints and ejects a sheet that holds anything, and starts afresh.
    void reset() {
        if (marked_) sheets_.push_back(sheet_);
        defaults();
        ++resets_;
    }

    bool escape() {
        if (!more()) return fail("stream ends inside an escape");
        const uint8_t c = next();
        if (c >= 0x30 && c <= 0x7E) {  // two-character sequence
            if (c == 'E') {
                reset();
                return true;
            }
            return fail(std::string("unknown two-character escape ") + static_cast<char>(c));
        }
        if (c < 0x21 || c > 0x2F) return fail("not an escape sequence");
        if (!more()) return fail("stream ends inside an escape");
        const uint8_t group = next();
        if (group < 0x60 || group > 0x7E) return fail("bad group character");
        for (;;) {
            // Value field: optional sign, digits, optional fraction.
            std::string value;
            while (more()) {
                const char v = static_cast<char>((*data_)[at_]);
                if ((v >= '0' && v <= '9') || v == '+' || v == '-' || v == '.') {
                    value += v;
                    ++at_;
                } else {
                    break;
                }
            }
            if (!more()) return fail("stream ends inside an escape");
            const uint8_t p = next();
            const bool last = p >= 0x40 && p <= 0x5E;
            if (!last && !(p >= 0x60 && p <= 0x7E)) return fail("bad parameter character");
            const char letter = static_cast<char>(last ? p : p - 0x20);
            if (!command(static_cast<char>(c), static_cast<char>(group), letter, value)) return false;
            if (last) return true;
        }
    }

    // A whole number with an optional sign.
    static bool number(const std::string& text, int& out) {
        std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
        if (i == text.size()) return false;
        long v = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9' || v > 100000) return false;
            v = v * 10 + (text[i] - '0');
        }
        out = static_cast<int>(text[0] == '-' ? -v : v);
        return true;
    }

    bool command(char c, char group, char letter, const std::string& value) {
        const std::string name = std::string(1, c) + group + letter;
        int n = 0;
        const bool given = number(value, n);
        if (value.empty()) n = 0;
        else if (!given) return fail("value " + value + " of " + name + " is not a whole number");
        if (name == "*tR") {
            if (raster_) return fail("resolution changed inside raster graphics");
            if (model_ == Model::thinkjet) return fail("the ThinkJet has no raster resolution command");
            if (n != 75 && n != 100 && n != 150 && n != 300) return fail("unsupported resolution " + value);
            resolution_ = n;
            return true;
        }
        if (name == "*pX" || name == "*pY") {
            if (model_ == Model::thinkjet) return fail("the ThinkJet has no dot positioning");
            (letter == 'X' ? cursorX_ : cursorY_) = n;
            return true;
        }
        if (name == "*rA") {
            if (n != 0 && !(n == 1 && model_ == Model::laserjet)) return fail("bad start raster mode " + value);
            raster_ = true;
            rasterX_ = n == 1 ? cursorX_ : 0;
            rasterY_ = cursorY_;
            return true;
        }
        if (name == "*rS") {
            if (model_ != Model::thinkjet) return fail("raster width is not part of this stream's language");
            if (n != 640 && n != 1280) return fail("unsupported ThinkJet raster width " + value);
            if (sheet_.rows > 0 && raster_) return fail("raster width changed between rows");
            rasterWidth_ = n;
            return true;
        }
        if (name == "*rB") {
            raster_ = false;
            cursorY_ = rasterY_;
            return true;
        }
        if (name == "*bW") return row(n);
        return fail("unknown sequence ESC " + name);
    }

    bool row(int length) {
        if (!raster_) return fail("raster row outside raster graphics");
        if (length < 0 || at_ + static_cast<std::size_t>(length) > data_->size()) return fail("raster row cut short");
        const int across = model_ == Model::laserjet ? 300 / resolution_ : thinkjet_dots / rasterWidth_;
        const int down = model_ == Model::laserjet ? 300 / resolution_ : 1;
        for (int i = 0; i < length * 8; ++i) {
            const uint8_t byte = static_cast<uint8_t>((*data_)[at_ + static_cast<std::size_t>(i / 8)]);
            if (!((byte >> (7 - i % 8)) & 1)) continue;
            const int x = rasterX_ + i * across;
            if (x + across > sheet_.width || rasterY_ + down > sheet_.height)
                return fail("dot off the paper at " + std::to_string(x) + ", " + std::to_string(rasterY_));
            for (int dy = 0; dy < down; ++dy)
                for (int dx = 0; dx < across; ++dx)
                    sheet_.ink[static_cast<std::size_t>(rasterY_ + dy) * sheet_.width + x + dx] = 1;
            marked_ = true;
        }
        at_ += static_cast<std::size_t>(length);
        rasterY_ += down;
        ++sheet_.rows;
        return true;
    }
};

}  // namespace pcl_reader
