// Reading Hershey fonts in the JHF text form and turning them into stroked font images.
// A JHF glyph is a 5-column number, a 3-column count of coordinate pairs, then the pairs
// as characters relative to 'R': first the left and right bounds, then the points, with
// " R" lifting the pen. A glyph may be continued on the next lines.
#pragma once

#include <algorithm>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "video/gfx/font_format.h"

namespace gfx::hershey {

namespace detail {

// The next `n` characters of the stream that are not line ends.
inline bool read_chars(std::istream& in, std::size_t n, std::string& out) {
    out.clear();
    while (out.size() < n) {
        int c = in.get();
        if (c == EOF) return false;
        if (c != '\n' && c != '\r') out.push_back(static_cast<char>(c));
    }
    return true;
}

inline int max_y(const font_format::Glyph& g) {
    int y = g.points.empty() ? 0 : -1000;
    for (const auto& p : g.points)
        if (p.x != font_format::pen_up) y = std::max(y, p.y);
    return y;
}

inline int min_y(const font_format::Glyph& g) {
    int y = g.points.empty() ? 0 : 1000;
    for (const auto& p : g.points)
        if (p.x != font_format::pen_up) y = std::min(y, p.y);
    return y;
}

}  // namespace detail

// The glyphs of a JHF file in file order; nothing when the text is not JHF.
inline std::optional<std::vector<font_format::Glyph>> read_jhf(std::istream& in) {
    std::vector<font_format::Glyph> glyphs;
    std::string field;
    for (;;) {
        int c = in.peek();
        while (c == '\n' || c == '\r') {
            in.get();
            c = in.peek();
        }
        if (c == EOF) break;
        if (!detail::read_chars(in, 8, field)) return std::nullopt;
        int pairs = 0;
        try {
            pairs = std::stoi(field.substr(5, 3));
        } catch (...) {
            return std::nullopt;
        }
        if (pairs < 1 || !detail::read_chars(in, static_cast<std::size_t>(2 * pairs), field)) return std::nullopt;
        font_format::Glyph g;
        g.left = field[0] - 'R';
        g.right = field[1] - 'R';
        for (int i = 1; i < pairs; ++i) {
            char x = field[static_cast<std::size_t>(2 * i)], y = field[static_cast<std::size_t>(2 * i + 1)];
            if (x == ' ' && y == 'R')
                g.points.push_back({font_format::pen_up, font_format::pen_up});
            else
                g.points.push_back({x - 'R', y - 'R'});
        }
        glyphs.push_back(std::move(g));
    }
    if (glyphs.empty()) return std::nullopt;
    return glyphs;
}

// The design size: a capital is this many pixels high at character size 1.
constexpr int capital_pixels = 8;

// A font image of the printable ASCII characters (32..126) from the glyphs of a JHF file
// that starts at the space. The capitals' top and baseline come from "H", the descender
// from the lowest of "gjpqy". Empty when the file has fewer glyphs.
inline std::vector<uint8_t> make_font(const std::string& name, const std::vector<font_format::Glyph>& jhf) {
    constexpr int first = 32, last = 126;
    if (jhf.size() < static_cast<std::size_t>(last - first + 1)) return {};
    font_format::Font f;
    f.name = name;
    f.first = first;
    for (int c = first; c <= last; ++c)
        f.glyphs.push_back(jhf[static_cast<std::size_t>(c - first)]);
    auto at = [&](char c) -> const font_format::Glyph& { return f.glyphs[static_cast<std::size_t>(c - first)]; };
    f.metrics.top = detail::min_y(at('H'));
    f.metrics.baseline = detail::max_y(at('H'));
    f.metrics.descender = f.metrics.baseline;
    for (char c : std::string("gjpqy")) f.metrics.descender = std::max(f.metrics.descender, detail::max_y(at(c)));
    f.metrics.scale_num = capital_pixels;
    f.metrics.scale_den = f.metrics.baseline - f.metrics.top;
    return font_format::encode(f);
}

}  // namespace gfx::hershey
