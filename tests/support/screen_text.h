// Finding text of the 8 x 8 dialog font on a snapshot, with the glyphs of the console
// font it is made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/console_font.h"
#include "tests/support/png_image.h"

namespace screen_text {

struct Spot {
    int x = 0, y = 0;
};

// Where `text` stands on the picture in the dialog font: every cell of it (spaces
// included) shows its glyph in one colour on one other colour. The first match, top
// to bottom, left to right.
inline std::optional<Spot> find_text(const PngImage& image, const std::string& text) {
    const int n = static_cast<int>(text.size());
    auto matches = [&](int x0, int y0) {
        bool have_ink = false, have_paper = false;
        uint32_t ink = 0, paper = 0;
        for (int i = 0; i < n; ++i) {
            const ConsoleGlyph& glyph = console_glyph(text[static_cast<std::size_t>(i)]);
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b) {
                    const uint32_t p = image.at(x0 + 8 * i + b, y0 + r);
                    const bool set = glyph[r] & (0x80 >> b);
                    bool& have = set ? have_ink : have_paper;
                    uint32_t& want = set ? ink : paper;
                    if (!have) {
                        // Ink and paper must differ.
                        if ((set ? have_paper : have_ink) && (set ? paper : ink) == p) return false;
                        have = true;
                        want = p;
                    } else if (want != p) {
                        return false;
                    }
                }
        }
        return true;
    };
    for (int y = 0; y + 8 <= image.height; ++y)
        for (int x = 0; x + 8 * n <= image.width; ++x)
            if (matches(x, y)) return Spot{x, y};
    return std::nullopt;
}

inline bool shows(const PngImage& image, const std::string& text) { return find_text(image, text).has_value(); }

// The colour of the glyphs of `text` where it stands on the picture.
inline std::optional<uint32_t> ink_of(const PngImage& image, const std::string& text) {
    const std::optional<Spot> at = find_text(image, text);
    if (!at) return std::nullopt;
    const ConsoleGlyph& glyph = console_glyph(text[0]);
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
            if (glyph[r] & (0x80 >> b)) return image.at(at->x + b, at->y + r);
    return std::nullopt;
}

// Whether `row` of a list is drawn in another colour than `otherRow`: the selected row
// is drawn in the window's background colour on its text colour.
inline bool row_selected(const PngImage& menu, const std::string& row, const std::string& otherRow) {
    const auto ink = ink_of(menu, row), other = ink_of(menu, otherRow);
    return ink && other && *ink != *other;
}

}  // namespace screen_text
