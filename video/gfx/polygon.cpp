// Filled polygons and bars.
//
// Fill rule: a pixel is filled when its centre (the integer point itself) lies inside
// the polygon by the even-odd rule, where a point on an edge counts as inside only on
// the polygon's left side and a point on a horizontal edge only on its top side. So
// polygons that share an edge divide its pixels between them: no gap and no overlap,
// and a polygon of no area fills nothing. fillpoly then draws the outline over the fill.
#include <algorithm>
#include <memory>
#include <vector>

#include "video/gfx/raster.h"

namespace gfx {

namespace {

using detail::Rect;
using detail::State;
using detail::state;
using detail::Wide;

struct Edge {
    int64_t y_top, y_end;    // rows y_top .. y_end - 1 cross this edge
    int64_t x0, y0, dx, dy;  // from (x0, y0) by (dx, dy), dy > 0
    // Where the edge crosses the current row, exactly: x = q + r / dy with 0 <= r < dy;
    // each row down adds step_q + step_r / dy.
    int64_t q = 0, r = 0, step_q = 0, step_r = 0;

    void start_at(int64_t y) {
        Wide num = Wide(x0) * dy + Wide(y - y0) * dx;
        Wide wq = detail::floor_div(num, Wide(dy));
        q = static_cast<int64_t>(wq);
        r = static_cast<int64_t>(num - wq * dy);
        step_q = detail::floor_div(dx, dy);
        step_r = dx - step_q * dy;
    }
    void next_row() {
        q += step_q;
        r += step_r;
        if (r >= dy) {
            r -= dy;
            ++q;
        }
    }
    int64_t first_column() const { return r == 0 ? q : q + 1; }  // at or right of the crossing
};

// Scratch memory for the edge table: the work block when it is large enough.
class Scratch {
public:
    explicit Scratch(std::size_t bytes) {
        if (state().work != nullptr && bytes <= detail::work_size) {
            base_ = static_cast<unsigned char*>(state().work);
        } else {
            spill_.resize(bytes);
            base_ = spill_.data();
        }
    }
    template <class T>
    T* take(std::size_t n) {
        used_ = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
        T* p = reinterpret_cast<T*>(base_ + used_);
        std::uninitialized_value_construct_n(p, n);
        used_ += n * sizeof(T);
        return p;
    }
    static std::size_t bytes_for(std::size_t edges) { return edges * (sizeof(Edge) + sizeof(int64_t) + sizeof(int32_t)) + 16; }

private:
    std::vector<unsigned char> spill_;
    unsigned char* base_ = nullptr;
    std::size_t used_ = 0;
};

void fill_polygon(const int* points, int count, const Rect& clip) {
    const State& s = state();
    const int64_t ox = s.viewport.left, oy = s.viewport.top;
    const auto n = static_cast<std::size_t>(count);
    Scratch scratch(Scratch::bytes_for(n));
    Edge* edges = scratch.take<Edge>(n);
    int64_t* xs = scratch.take<int64_t>(n);
    int32_t* active = scratch.take<int32_t>(n);

    std::size_t edge_count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        int64_t x1 = ox + points[2 * i], y1 = oy + points[2 * i + 1];
        int64_t x2 = ox + points[2 * j], y2 = oy + points[2 * j + 1];
        if (y1 == y2) continue;
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        edges[edge_count++] = Edge{y1, y2, x1, y1, x2 - x1, y2 - y1};
    }
    if (edge_count == 0) return;
    std::sort(edges, edges + edge_count, [](const Edge& a, const Edge& b) { return a.y_top < b.y_top; });
    int64_t y_end = 0;
    for (std::size_t i = 0; i < edge_count; ++i) y_end = std::max(y_end, edges[i].y_end);
    const int64_t y_first = std::max<int64_t>(edges[0].y_top, clip.top);
    const int64_t y_last = std::min<int64_t>(y_end - 1, clip.bottom);

    std::size_t next = 0, active_count = 0;
    for (int64_t y = y_first; y <= y_last; ++y) {
        while (next < edge_count && edges[next].y_top <= y) {
            edges[next].start_at(y);
            active[active_count++] = static_cast<int32_t>(next++);
        }
        std::size_t kept = 0, crossings = 0;
        for (std::size_t k = 0; k < active_count; ++k) {
            Edge& e = edges[active[k]];
            if (e.y_end <= y) continue;
            active[kept++] = active[k];
            xs[crossings++] = e.first_column();
            e.next_row();
        }
        active_count = kept;
        std::sort(xs, xs + crossings);
        for (std::size_t k = 0; k + 1 < crossings; k += 2) detail::fill_span(clip, y, xs[k], xs[k + 1] - 1);
    }
}

}  // namespace

void fillpoly(int count, const int* points) {
    if (!detail::ready() || points == nullptr || count <= 0) return;
    fill_polygon(points, count, detail::clip_rect());
    detail::draw_polyline(points, count, true);
    vga::touch();
}

void bar(int left, int top, int right, int bottom) {
    if (!detail::ready()) return;
    const auto& s = state();
    const Rect clip = detail::clip_rect();
    const int64_t l = int64_t{s.viewport.left} + std::min(left, right), r = int64_t{s.viewport.left} + std::max(left, right);
    const int64_t t = int64_t{s.viewport.top} + std::min(top, bottom), b = int64_t{s.viewport.top} + std::max(top, bottom);
    for (int64_t y = std::max<int64_t>(t, clip.top); y <= std::min<int64_t>(b, clip.bottom); ++y) detail::fill_span(clip, y, l, r);
    vga::touch();
}

}  // namespace gfx
