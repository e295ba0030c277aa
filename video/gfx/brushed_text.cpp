// Text stamped with a rectangular brush: the pixels outtextxy sets at every offset of the
// brush, each set once. That union is the text's own pixels widened by the brush along
// each row and then down each column; it is kept, per text, style and brush, as row
// spans relative to the point, so that a letter drawn again costs one fill a span.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "video/gfx/graphics.h"
#include "video/gfx/raster.h"
#include "video/gfx/text_internal.h"

namespace gfx {

namespace {

using detail::Rect;
using detail::state;
using detail::TextStyle;

struct Span {
    int row, first, last;  // relative to the point, both ends included
};

struct Stamp {
    std::vector<Span> spans;
    int left = 0, top = 0, right = -1, bottom = -1;  // their box; empty when right < left
    bool too_large = false;  // no spans kept: drawn one offset of the brush at a time
};

struct Stamps {
    std::unordered_map<std::string, Stamp> by_key;
    std::size_t spans = 0;
};
Stamps stamps;

// A bound on what is kept (about 12 MB of spans); past it everything is dropped and
// built again as it is drawn.
constexpr std::size_t span_budget = std::size_t{1} << 20;
// A union larger than this many pixels is stamped out one offset at a time instead.
constexpr int64_t largest_mask = int64_t{1} << 26;

std::string key_of(const char* text, int width, int top, int bottom) {
    const TextStyle& t = state().text;
    const int fields[] = {t.font, t.direction, t.size, t.horizontal, t.vertical, t.mult_x, t.div_x, t.mult_y, t.div_y, width, top, bottom};
    std::string key(reinterpret_cast<const char*>(fields), sizeof fields);
    key += text;
    return key;
}

// The union of the text's pixels shifted by (i, j), i in 0..width-1, j in top..bottom,
// with the text's point at (0, 0).
void build(const char* text, int width, int top, int bottom, Stamp& out) {
    const detail::Placement at = detail::text_placement(0, 0, text);
    const Rect everywhere{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};
    std::vector<std::pair<int64_t, int64_t>> pixels;
    detail::trace_text(text, at, everywhere, [&](int64_t x, int64_t y) { pixels.emplace_back(x, y); });
    if (pixels.empty()) return;
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const auto& [x, y] : pixels) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    const int64_t gw = x1 - x0 + 1, gh = y1 - y0 + 1, bh = int64_t{bottom} - top + 1;
    const int64_t w = gw + width - 1, h = gh + bh - 1;
    out.left = static_cast<int>(x0);
    out.right = static_cast<int>(x0 + w - 1);
    out.top = static_cast<int>(y0 + top);
    out.bottom = static_cast<int>(y0 + top + h - 1);
    if (w * h > largest_mask) {
        out.too_large = true;
        return;
    }
    std::vector<uint8_t> glyph(static_cast<std::size_t>(gw * gh), 0);
    for (const auto& [x, y] : pixels) glyph[static_cast<std::size_t>((y - y0) * gw + (x - x0))] = 1;

    // Along the rows: a pixel is set when one of the `width` pixels ending at it was.
    std::vector<uint8_t> wide(static_cast<std::size_t>(w * gh), 0);
    for (int64_t y = 0; y < gh; ++y) {
        const uint8_t* in = &glyph[static_cast<std::size_t>(y * gw)];
        uint8_t* row = &wide[static_cast<std::size_t>(y * w)];
        int64_t count = 0;
        for (int64_t x = 0; x < w; ++x) {
            if (x < gw) count += in[x];
            if (x - width >= 0 && x - width < gw) count -= in[x - width];
            row[x] = count > 0;
        }
    }
    // Down the columns, likewise over the brush's bh rows.
    std::vector<uint8_t> mask(static_cast<std::size_t>(w * h), 0);
    for (int64_t x = 0; x < w; ++x) {
        int64_t count = 0;
        for (int64_t y = 0; y < h; ++y) {
            if (y < gh) count += wide[static_cast<std::size_t>(y * w + x)];
            if (y - bh >= 0 && y - bh < gh) count -= wide[static_cast<std::size_t>((y - bh) * w + x)];
            mask[static_cast<std::size_t>(y * w + x)] = count > 0;
        }
    }
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* row = &mask[static_cast<std::size_t>(y * w)];
        for (int64_t x = 0; x < w;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int64_t start = x;
            while (x < w && row[x]) ++x;
            out.spans.push_back({static_cast<int>(y0 + top + y), static_cast<int>(x0 + start), static_cast<int>(x0 + x - 1)});
        }
    }
}

// The kept union for the text in the current style.
const Stamp& stamp_of(const char* text, int width, int top, int bottom) {
    std::string key = key_of(text, width, top, bottom);
    if (auto found = stamps.by_key.find(key); found != stamps.by_key.end()) return found->second;
    Stamp made;
    build(text, width, top, bottom, made);
    if (stamps.spans + made.spans.size() > span_budget) detail::forget_stamped_text();
    stamps.spans += made.spans.size();
    return stamps.by_key.emplace(std::move(key), std::move(made)).first->second;
}

bool usable(const char* text, int width, int top, int bottom) { return text != nullptr && width >= 1 && bottom >= top; }

}  // namespace

namespace detail {

void forget_stamped_text() {
    stamps.by_key.clear();
    stamps.spans = 0;
}

}  // namespace detail

void draw_brushed_text(int x, int y, const char* text, int width, int top, int bottom) {
    if (!detail::ready() || !usable(text, width, top, bottom)) return;
    const Stamp& stamp = stamp_of(text, width, top, bottom);
    if (stamp.too_large) {
        for (int i = 0; i < width; ++i)
            for (int j = top; j <= bottom; ++j) outtextxy(x + i, y + j, text);
        return;
    }
    const detail::State& s = state();
    const Rect clip = detail::clip_rect();
    const int64_t px = int64_t{s.viewport.left} + x, py = int64_t{s.viewport.top} + y;
    const auto colour = static_cast<uint8_t>(s.color);
    uint8_t* frame = vga::pixels();
    const int64_t pitch = s.mode.width;
    for (const Span& span : stamp.spans) {
        const int64_t row = py + span.row;
        if (row < clip.top || row > clip.bottom) continue;
        const int64_t first = std::max<int64_t>(clip.left, px + span.first), last = std::min<int64_t>(clip.right, px + span.last);
        if (first <= last) std::memset(frame + row * pitch + first, colour, static_cast<std::size_t>(last - first + 1));
    }
    vga::touch();
}

bool brushed_text_box(const char* text, int width, int top, int bottom, int* left, int* top_out, int* right, int* bottom_out) {
    if (!usable(text, width, top, bottom)) return false;
    const Stamp& stamp = stamp_of(text, width, top, bottom);
    if (stamp.right < stamp.left) return false;
    *left = stamp.left;
    *top_out = stamp.top;
    *right = stamp.right;
    *bottom_out = stamp.bottom;
    return true;
}

}  // namespace gfx
