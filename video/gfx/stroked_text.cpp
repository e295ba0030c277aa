// The stroked fonts: registration of font images and drawing of their strokes.
//
// A glyph point (px, py) in design units lands at u = pen + R((px - left) fx) along the
// text and v = H + R((py - baseline) fy) across it, where fx = mult_x num / (div_x den)
// (num / den is the font's design scale), H = R((baseline - top) fy) is the height of the
// capitals and R rounds to nearest, halves away from zero. Each character advances the
// pen by R((right - left) fx). Strokes are thin solid lines in the drawing colour.
#include <array>
#include <cstring>

#include "video/gfx/font_format.h"
#include "video/gfx/raster.h"
#include "video/gfx/text_internal.h"

namespace gfx {

namespace {

struct Registered {
    const uint8_t* image = nullptr;
    font_format::Header header;
};

// Font numbers by name.
struct FontName {
    const char* name;
    int number;
};
constexpr FontName font_names[] = {{"TRIP", TRIPLEX_FONT}, {"SANS", SANS_SERIF_FONT}};
static_assert(std::size(font_names) == 2);

std::array<Registered, 5> fonts;  // by font number; 0 is the bitmap font

int register_font(const void* image, std::size_t available) {
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (auto header = font_format::parse(bytes, available)) {
        for (const FontName& f : font_names)
            if (std::strncmp(header->name, f.name, font_format::name_size) == 0) {
                fonts[static_cast<std::size_t>(f.number)] = {bytes, *header};
                detail::forget_stamped_text();  // the glyphs of that number may have changed
                return f.number;
            }
    }
    detail::report(grInvalidFont);
    return grInvalidFont;
}

// n / d rounded to nearest, halves away from zero (d > 0).
int64_t round_ratio(int64_t n, int64_t d) { return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d)); }

const Registered* font_at(int font) {
    if (font < 1 || font >= static_cast<int>(fonts.size()) || fonts[static_cast<std::size_t>(font)].image == nullptr) return nullptr;
    return &fonts[static_cast<std::size_t>(font)];
}

struct Scaler {
    int64_t nx, dx, ny, dy;  // pixels per design unit: nx / dx across, ny / dy down
    Scaler(const font_format::Metrics& m, const detail::Scale& s)
        : nx(s.mult_x * m.scale_num), dx(s.div_x * m.scale_den), ny(s.mult_y * m.scale_num), dy(s.div_y * m.scale_den) {}
    int64_t x(int64_t units) const { return round_ratio(units * nx, dx); }
    int64_t y(int64_t units) const { return round_ratio(units * ny, dy); }
};

font_format::GlyphView glyph_of(const Registered& f, unsigned char c) {
    return font_format::glyph(f.image, f.header, static_cast<int>(c) - f.header.first);
}

}  // namespace

int registerfarbgifont(const void* image) { return register_font(image, font_format::max_size); }
int registerfarbgifont(const void* image, std::size_t size) { return register_font(image, size); }

namespace detail {

bool stroked_font_registered(int font) { return font_at(font) != nullptr; }

int64_t stroked_text_width(int font, const char* text, const Scale& scale) {
    const Registered* f = font_at(font);
    if (f == nullptr || text == nullptr) return 0;
    const Scaler s(f->header.metrics, scale);
    int64_t width = 0;
    for (const char* p = text; *p; ++p) {
        auto g = glyph_of(*f, static_cast<unsigned char>(*p));
        width += s.x(g.right - g.left);
    }
    return width;
}

int64_t stroked_text_height(int font, const Scale& scale) {
    const Registered* f = font_at(font);
    if (f == nullptr) return 0;
    const auto& m = f->header.metrics;
    return Scaler(m, scale).y(m.baseline - m.top);
}

namespace {

// Every pixel of the text's strokes inside `clip`, in drawing order (a pixel where
// strokes meet comes more than once).
template <class Emit>
void trace(int font, const char* text, const Scale& scale, const Placement& at, const Rect& clip, Emit&& emit) {
    const Registered* f = font_at(font);
    if (f == nullptr || text == nullptr) return;
    const auto& m = f->header.metrics;
    const Scaler s(m, scale);
    const int64_t cap = s.y(m.baseline - m.top);
    int64_t pen = 0;
    for (const char* p = text; *p; ++p) {
        const auto g = glyph_of(*f, static_cast<unsigned char>(*p));
        bool down = false;
        int64_t last_x = 0, last_y = 0;
        for (std::size_t i = 0; i < g.count; ++i) {
            const int px = static_cast<int8_t>(g.points[2 * i]), py = static_cast<int8_t>(g.points[2 * i + 1]);
            if (px == font_format::pen_up && py == font_format::pen_up) {
                down = false;
                continue;
            }
            int64_t x, y;
            at.map(pen + s.x(px - g.left), cap + s.y(py - m.baseline), x, y);
            if (down) rasterize_line(last_x, last_y, x, y, Pen{}, clip, emit);
            last_x = x;
            last_y = y;
            down = true;
        }
        pen += s.x(g.right - g.left);
    }
}

}  // namespace

void draw_stroked_text(int font, const char* text, const Scale& scale, const Placement& at, const Rect& clip, uint8_t color) {
    const int width = state().mode.width;
    uint8_t* frame = vga::pixels();
    trace(font, text, scale, at, clip, [&](int64_t x, int64_t y) { frame[y * width + x] = color; });
}

void trace_stroked_text(int font, const char* text, const Scale& scale, const Placement& at, const Rect& clip,
                        const PixelSink& sink) {
    trace(font, text, scale, at, clip, [&](int64_t x, int64_t y) { sink(x, y); });
}

}  // namespace detail

}  // namespace gfx
