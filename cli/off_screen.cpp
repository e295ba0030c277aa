#include "cli/off_screen.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "cli/machine.h"
#include "cli/png_bands.h"
#include "cli/reveal.h"
#include "core/colormap.h"
#include "engine/stereo.h"
#include "engine/levels.h"
#include "platform/vga/vga.h"

namespace {

constexpr uint32_t fresh_dot = 0x80000000u;  // in a row's sources: a fresh dot, not a link
constexpr uint32_t black = 0x000000, white = 0xFFFFFF;

uint8_t luma(uint32_t rgb) {
    return static_cast<uint8_t>((299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF) + 500) / 1000);
}

uint64_t mixed(uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A picture's pixel as 0xRRGGBB: colour numbers in the 16-colour screen's colours.
uint32_t rgbOf(const Picture& p, int x, int y) {
    if (p.kind == Picture::Kind::indexed) return vga::rgb_of(static_cast<uint8_t>(p.at(x, y) & 0x0F));
    auto c = [&](int i) { return static_cast<uint32_t>(p.at(x, y, p.kind == Picture::Kind::rgb ? i : 0)) * 255u / p.maxValue; };
    return c(0) << 16 | c(1) << 8 | c(2);
}

// Picture of 0xRRGGBB values.
struct Tile {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const {
        const int tx = (x % width + width) % width, ty = (y % height + height) % height;
        return rgb[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)];
    }
};

// The picture at that size, each pixel taken from the nearest one: a pattern or texture
// keeps its own colours, and none between them.
Tile tileOf(const Picture& p, int width, int height) {
    Tile t{width, height, {}};
    t.rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.rgb.push_back(rgbOf(p, static_cast<int>(static_cast<int64_t>(x) * p.width / width),
                                  static_cast<int>(static_cast<int64_t>(y) * p.height / height)));
    return t;
}

// The engine's links along one row: each position x from S on either copies the dot
// its shift points at (`copy(x, p)`), or, when that dot was copied already, takes a fresh
// dot from the strip two to the left (`fresh(x, from)`). `marked` is cleared by the caller.
template <typename Shift, typename Fresh, typename Copy>
inline void forEachLink(const Shift& shift, int W, int S, uint8_t* marked, const Fresh& fresh, const Copy& copy) {
    int next = 0, older = 0, nextStrip = 2 * S;  // older: where the strip two to the left begins
    for (int x = S; x < W; ++x) {
        if (x == nextStrip) {
            older += S;
            nextStrip += S;
        }
        const int p = x + shift(x);
        if (marked[p]) {
            fresh(x, older + next);
            if (++next == S) next = 0;
        } else {
            marked[p] = 1;
            copy(x, p);
        }
    }
}

// The links straight into the dots: row positions are offset by one separation (0 ..
// S - 1 holds the copy of the first strip that lies left of it, as in the engine's
// ring), and the first strip is in place. `shift(x)` gives the shift of the dot at x.
template <typename Dot, typename Shift>
void linkDots(Dot* value, const Shift& shift, int W, int S, uint8_t* marked) {
    std::fill_n(marked, W + S, 0);
    forEachLink(shift, W, S, marked, [value, S](int x, int from) { value[x + S] = value[from]; },
                [value, S](int x, int p) { value[x + S] = value[p]; });
}

// The scratch of one thread for one row.
struct Scratch {
    std::vector<int16_t> shift;
    std::vector<uint32_t> source, value, root, adopted;
    std::vector<uint8_t> marked, has, identity, bytes;
    std::vector<int> levels;
};

}  // namespace

struct OffScreenPass::State {
    ConversionSettings s;
    OffScreenGeometry g;
    DotColours colours;
    int width = 0, height = 0, separation = 0, q = 0, count = 0;
    bool depthMap = true;
    enum class Dots { random, pattern, texture } mode = Dots::random;
    Tile pattern, texture;          // pattern: in colour numbers when not true colour
    std::vector<int16_t> shiftOf;   // depth maps: the shift of each sample value
    std::vector<int8_t> levels;     // level pictures: every pixel's level
    const Picture* map = nullptr;
    bool keep = false, havePrevious = false;
    std::vector<uint32_t> previous, current;      // the dots of the last frame and this one
    std::vector<int16_t> previousShift, currentShift;
    uint32_t blackDot = 0, whiteDot = 15;

    void shiftRow(int y, int16_t* out) const;
    void linkRow(const int16_t* shift, Scratch& t) const;
    void tileRow(const int16_t* shift, int y, Scratch& t, bool identity) const;
    uint32_t firstDot(int j, int y, uint64_t& random, int& left, bool identity) const;
    void row(int y, Scratch& t, uint32_t* out, bool identity) const;
    bool byteDots() const { return !colours.trueColour && colours.palette.size() <= 256 && !s.tileable && !keep; }
    void byteRow(int y, Scratch& t, uint8_t* out) const;
    template <typename Dot>
    void guides(int y, Dot* out) const;
};

void OffScreenPass::State::shiftRow(int y, int16_t* out) const {
    const Picture& p = *map;
    const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    if (!depthMap) {
        for (int x = 0; x < width; ++x) out[x] = static_cast<int16_t>(levels[start + static_cast<std::size_t>(x)] * (1 << q));
    } else if (p.kind == Picture::Kind::grey && p.samples.wide()) {
        const uint16_t* in = p.samples.words() + start;
        for (int x = 0; x < width; ++x) out[x] = shiftOf[in[x]];
    } else if (p.kind == Picture::Kind::grey) {
        const uint8_t* in = p.samples.bytes() + start;
        const int16_t* table = shiftOf.data();
        for (int x = 0; x < width; ++x) out[x] = table[in[x]];
    } else {
        for (int x = 0; x < width; ++x) out[x] = shiftOf[p.lightness(x, y)];
    }
}

// The engine's links along one row. Row positions are offset by one separation: 0 ..
// S - 1 is the copy of the first strip that lies left of it, as in the engine's ring.
void OffScreenPass::State::linkRow(const int16_t* shift, Scratch& t) const {
    std::fill(t.marked.begin(), t.marked.end(), 0);
    uint32_t* source = t.source.data();
    forEachLink([shift](int x) { return shift[x]; }, width, separation, t.marked.data(),
                [source](int x, int from) { source[x] = static_cast<uint32_t>(from) | fresh_dot; },
                [source](int x, int p) { source[x] = static_cast<uint32_t>(p); });
}

uint32_t OffScreenPass::State::firstDot(int j, int y, uint64_t& random, int& left, bool identity) const {
    if (identity || mode == Dots::random) {
        if (left == 0) {
            random = mixed(random + 0x9E3779B97F4A7C15ull);
            left = 16;
        }
        --left;
        return static_cast<uint32_t>(random >> (4 * left) & 0x0F);
    }
    if (mode == Dots::pattern) return pattern.at(j, y);
    return texture.at(j + separation / 2, y);
}

// A tileable row: every dot linked to the one a separation to its left, round the row's
// end, each dot copied at most once; each chain of links gets one dot.
void OffScreenPass::State::tileRow(const int16_t* shift, int y, Scratch& t, bool identity) const {
    const int S = separation, W = width;
    uint32_t* parent = t.root.data();
    for (int x = 0; x < W; ++x) parent[x] = static_cast<uint32_t>(x);
    auto find = [&](uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    std::fill(t.marked.begin(), t.marked.end(), 0);
    for (int x = 0; x < W; ++x) {
        const int p = ((x - S + shift[x]) % W + W) % W;
        if (p == x || t.marked[static_cast<std::size_t>(p)]) continue;
        t.marked[static_cast<std::size_t>(p)] = 1;
        const uint32_t a = find(static_cast<uint32_t>(x)), b = find(static_cast<uint32_t>(p));
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
    const uint64_t seedOfRow = mixed(uint64_t{s.seed} << 32 ^ static_cast<uint64_t>(y));
    for (int x = 0; x < W; ++x) {
        const uint32_t r = find(static_cast<uint32_t>(x));
        uint32_t v;
        if (identity || mode == Dots::random) v = static_cast<uint32_t>(mixed(seedOfRow + r) & 0x0F);
        else if (mode == Dots::pattern) v = pattern.at(static_cast<int>(r) % S, y);
        else v = texture.at(static_cast<int>(r) + S / 2, y);
        t.value[static_cast<std::size_t>(x) + static_cast<std::size_t>(S)] = v;
        t.root[static_cast<std::size_t>(x)] = r;
    }
}

void OffScreenPass::State::row(int y, Scratch& t, uint32_t* out, bool identity) const {
    const int S = separation, W = width;
    const std::size_t span = static_cast<std::size_t>(W) + static_cast<std::size_t>(S);
    t.shift.resize(static_cast<std::size_t>(W));
    t.source.resize(static_cast<std::size_t>(W));
    t.value.resize(span);
    t.root.resize(span);
    t.marked.resize(span);
    int16_t* shift = t.shift.data();
    shiftRow(y, shift);
    uint32_t* value = t.value.data();
    const bool adopt = keep && havePrevious && !identity;
    if (s.tileable) {
        tileRow(shift, y, t, identity);
        if (adopt) {
            for (int x = W; x-- > 0;) t.root[static_cast<std::size_t>(x) + static_cast<std::size_t>(S)] = t.root[static_cast<std::size_t>(x)];
        }
    } else if (!adopt && (mode != Dots::texture || identity)) {
        // The common case in one pass: links and fresh dots straight into the dots.
        uint64_t random = mixed(uint64_t{s.seed} << 32 ^ static_cast<uint64_t>(y) ^ 0x5DEECE66Dull);
        int left = 0;
        for (int j = 0; j < S; ++j) value[j] = value[j + S] = firstDot(j, y, random, left, identity);
        linkDots(value, [shift](int x) { return shift[x]; }, W, S, t.marked.data());
    } else {
        linkRow(shift, t);
        uint64_t random = mixed(uint64_t{s.seed} << 32 ^ static_cast<uint64_t>(y) ^ 0x5DEECE66Dull);
        int left = 0;
        for (int j = 0; j < S; ++j) value[j] = value[j + S] = firstDot(j, y, random, left, identity);
        const uint32_t* source = t.source.data();
        const bool textured = mode == Dots::texture && !identity;
        if (textured) {
            for (int x = S; x < W; ++x) {
                const uint32_t from = source[x];
                value[x + S] = from & fresh_dot ? texture.at(x - (S - shift[x]) / 2, y) : value[from];
            }
        } else {
            for (int x = S; x < W; ++x) value[x + S] = value[source[x] & ~fresh_dot];
        }
        if (adopt) {
            uint32_t* root = t.root.data();
            for (int j = 0; j < S; ++j) root[j] = root[j + S] = static_cast<uint32_t>(j + S);
            for (int x = S; x < W; ++x) {
                const uint32_t from = source[x];
                root[x + S] = from & fresh_dot ? static_cast<uint32_t>(x + S) : root[from];
            }
        }
    }
    if (adopt) {
        // A chain that reaches a dot whose depth has not moved takes that dot's last
        // colour (the rightmost such dot), so a still background keeps its dots.
        t.has.assign(span, 0);
        t.adopted.resize(span);
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
        const uint32_t* root = t.root.data() + S;
        for (int x = W; x-- > 0;) {
            const uint32_t r = root[x];
            if (!t.has[r] && previousShift[at + static_cast<std::size_t>(x)] == shift[x]) {
                t.has[r] = 1;
                t.adopted[r] = previous[at + static_cast<std::size_t>(x)];
            }
        }
        for (int x = 0; x < W; ++x)
            if (t.has[root[x]]) value[x + S] = t.adopted[root[x]];
    }
    std::copy_n(value + S, W, out);
}

// The common row of colour numbers, a byte a dot, as row() makes it.
void OffScreenPass::State::byteRow(int y, Scratch& t, uint8_t* out) const {
    const int S = separation, W = width;
    const std::size_t span = static_cast<std::size_t>(W) + static_cast<std::size_t>(S);
    t.bytes.resize(span);
    t.marked.resize(span);
    uint8_t* value = t.bytes.data();
    uint64_t random = mixed(uint64_t{s.seed} << 32 ^ static_cast<uint64_t>(y) ^ 0x5DEECE66Dull);
    int left = 0;
    for (int j = 0; j < S; ++j) value[j] = value[j + S] = static_cast<uint8_t>(firstDot(j, y, random, left, false));
    if (depthMap && map->kind == Picture::Kind::grey && !map->samples.wide()) {
        // The common map, a byte a sample: its shifts are looked up as the dots are linked.
        const uint8_t* in = map->samples.bytes() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
        const int16_t* table = shiftOf.data();
        linkDots(value, [in, table](int x) { return table[in[x]]; }, W, S, t.marked.data());
    } else {
        t.shift.resize(static_cast<std::size_t>(W));
        shiftRow(y, t.shift.data());
        const int16_t* shift = t.shift.data();
        linkDots(value, [shift](int x) { return shift[x]; }, W, S, t.marked.data());
    }
    std::copy_n(value + S, W, out);
}

// The workshop's fusion dots (--fusion-dots) at its places for a canvas of whole strips:
// filled ellipses with a one-pixel rim.
template <typename Dot>
void fusionDotsRow(int y, int width, int height, int separation, uint32_t fill, uint32_t rim, Dot* out) {
    const int canvas = (width + separation - 1) / separation * separation;
    const FusionDotPlaces d = fusionDotPlaces(canvas, height, separation);
    if (y < d.y - d.ry - 1 || y > d.y + d.ry + 1) return;
    for (int cx : {d.leftX, d.rightX})
        for (int x = std::max(0, cx - d.rx - 1); x <= std::min(width - 1, cx + d.rx + 1); ++x) {
            auto inside = [&](double ex, double ey) {
                const double dx = (x - cx) / ex, dy = (y - d.y) / ey;
                return dx * dx + dy * dy <= 1.0;
            };
            if (!inside(d.rx + 0.5, d.ry + 0.5)) continue;
            out[x] = static_cast<Dot>(d.rx > 0 && d.ry > 0 && inside(d.rx - 0.5, d.ry - 0.5) ? fill : rim);
        }
}

template <typename Dot>
void OffScreenPass::State::guides(int y, Dot* out) const {
    if (s.fusionDots) fusionDotsRow(y, width, height, separation, blackDot, whiteDot, out);
    if (g.guideSize == 0) return;
    const int size = g.guideSize, half = size / 2;
    const int cy = g.guidesAtBottom ? height - 1 - size : size;
    if (y < cy - half - 1 || y > cy - half + size) return;
    const int left = width / 2 - separation / 2;
    for (int cx : {left, left + separation}) {
        const int x0 = cx - half;
        for (int x = x0 - 1; x <= x0 + size; ++x) {
            if (x < 0 || x >= width) continue;
            const bool edge = x < x0 || x >= x0 + size || y < cy - half || y >= cy - half + size;
            out[x] = static_cast<Dot>(edge ? whiteDot : blackDot);
        }
    }
}

OffScreenPass::OffScreenPass() : st_(std::make_unique<State>()) {}
OffScreenPass::~OffScreenPass() = default;
int OffScreenPass::width() const { return st_->width; }
int OffScreenPass::height() const { return st_->height; }
const OffScreenGeometry& OffScreenPass::geometry() const { return st_->g; }
const DotColours& OffScreenPass::colours() const { return st_->colours; }
void OffScreenPass::keepFrames() { st_->keep = true; }

std::string offScreenGeometry(const ConversionSettings& s, int width, int height, OffScreenGeometry& out) {
    OffScreenGeometry g;
    if (s.dpi > 0 || s.eyeSeparation > 0) {
        const double dpi = s.dpi > 0 ? s.dpi : default_dpi;
        const double eyes = s.eyeSeparation > 0 ? s.eyeSeparation : default_eye_separation;
        // The eyes look through the picture at a far plane as far behind it as they are
        // in front: a far point's two dots lie half the eyes' distance apart.
        g.separation = static_cast<int>(std::lround(eyes * dpi / 2));
        if (g.separation < 8)
            return "--dpi and --eye-separation give a far separation of " + std::to_string(g.separation) +
                   " pixels: at least 8 are needed";
    } else {
        // At least three strips across: the first is plain dots, and each later one is
        // made from the two before it; a narrow picture gets the widest strip that fits.
        const int widest = width / 3 / 8 * 8;
        const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
        if (widest < 8)
            return "the picture is " + size + ": a stereogram needs at least 24 pixels across (three strips of 8); " +
                   "give --size to make it larger";
        if (s.strip > widest)
            return "the picture is " + size + ": --strip " + std::to_string(s.strip) + " needs at least " +
                   std::to_string(3 * s.strip) + " pixels across (three strips); give --strip " + std::to_string(widest) +
                   " or less, or --size";
        g.separation = s.strip ? s.strip : std::min(std::clamp((width / 10 + 4) / 8 * 8, 16, 80), widest);
    }
    if (g.separation >= width)
        return "the far separation of " + std::to_string(g.separation) + " pixels is not less than the " +
               std::to_string(width) + "-pixel width of the picture (--eye-separation, --dpi or --strip)";
    // The guides are on unless asked away, or the workshop's fusion dots are asked for.
    if (s.guides > 0 || (s.guides < 0 && !s.fusionDots)) {
        // The default fits the picture: no larger than half its height less the rims.
        g.guideSize = s.guideSize ? s.guideSize : std::min(std::max(4, (g.separation + 8) / 16), (height - 2) / 2);
        g.guidesAtBottom = s.guides == 2;
        if (g.guideSize >= g.separation)
            return "--guide-size " + std::to_string(g.guideSize) + " is not smaller than the far separation of " +
                   std::to_string(g.separation) + " pixels";
        if (g.guideSize < 1) g.guideSize = 0;  // a picture a few rows high: no room for guides
        else if (2 * g.guideSize + 2 > height)
            return "--guide-size " + std::to_string(g.guideSize) + " does not fit in the " + std::to_string(height) +
                   "-pixel height of the picture";
    }
    out = g;
    return "";
}

std::string OffScreenPass::prepare(const Picture& first, const ConversionSettings& s) {
    State& st = *st_;
    st.s = s;
    st.width = first.width;
    st.height = first.height;
    if (std::string fault = offScreenGeometry(s, first.width, first.height, st.g); !fault.empty()) return fault;
    st.separation = st.g.separation;
    st.depthMap = first.kind != Picture::Kind::indexed;
    const ColorMap map = conversionColourMap(s, 16, st.depthMap);
    st.q = map.quantumShift;
    const int limit = (st.separation >> st.q) - 1;
    if (limit < 1) return "the far separation of " + std::to_string(st.separation) + " pixels leaves no room for depth at this quantum";
    st.count = depthLevels(s, st.separation, st.q);
    if (st.depthMap) {
        // Light is near (dark with --invert), spread over levels 0 .. count - 1.
        const uint32_t max = first.maxValue;
        st.shiftOf.assign(max + 1u, 0);
        for (uint32_t v = 0; v <= max; ++v) {
            const uint32_t near = s.invert ? max - v : v;
            const int level = st.count > 1 ? static_cast<int>((near * static_cast<uint32_t>(st.count - 1) + max / 2) / max) : 0;
            st.shiftOf[v] = static_cast<int16_t>((s.crossEyed ? -level : level) * (1 << st.q));
        }
    }
    // The dots' colours: the 16-colour screen's for random dots; a pattern's or a
    // texture's own.
    if (s.texture) {
        st.mode = State::Dots::texture;
        st.texture = tileOf(*s.texture, s.texture->width, s.texture->height);
        st.colours.trueColour = true;
    } else if (s.pattern) {
        st.mode = State::Dots::pattern;
        const Picture& p = *s.pattern;
        int w = st.separation, h = 0;
        if (s.patternScale > 0) w = std::max(1, static_cast<int>(std::lround(p.width * s.patternScale)));
        h = static_cast<int>(std::max<int64_t>(1, (static_cast<int64_t>(p.height) * w + p.width / 2) / p.width));
        if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > max_picture_pixels)
            return "--pattern-scale makes the pattern too large";
        st.pattern = tileOf(p, w, h);
        std::vector<uint32_t> seen;
        for (uint32_t c : st.pattern.rgb) {
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
            if (seen.size() > 16) break;
        }
        if (seen.size() > 16) {
            st.colours.trueColour = true;
        } else {
            st.colours.palette = seen;
            for (uint32_t& c : st.pattern.rgb)
                c = static_cast<uint32_t>(std::find(seen.begin(), seen.end(), c) - seen.begin());
        }
    } else {
        for (int i = 0; i < 16; ++i) st.colours.palette.push_back(vga::rgb_of(static_cast<uint8_t>(i)));
        st.colours.screen = true;
    }
    if (st.colours.trueColour) {
        st.blackDot = black;
        st.whiteDot = white;
    } else {
        auto entry = [&](uint32_t rgb) {
            auto& p = st.colours.palette;
            const auto at = std::find(p.begin(), p.end(), rgb);
            if (at != p.end()) return static_cast<uint32_t>(at - p.begin());
            p.push_back(rgb);
            return static_cast<uint32_t>(p.size() - 1);
        };
        if (st.g.guideSize || s.fusionDots) {
            st.blackDot = entry(black);
            st.whiteDot = entry(white);
        }
    }
    return "";
}

std::string OffScreenPass::next(const Picture& map) {
    State& st = *st_;
    if (map.width != st.width || map.height != st.height)
        return "the picture is " + std::to_string(map.width) + " x " + std::to_string(map.height) + ", not " +
               std::to_string(st.width) + " x " + std::to_string(st.height) + " as the first";
    if ((map.kind != Picture::Kind::indexed) != st.depthMap) return "a level picture and depth maps cannot be mixed";
    if (st.depthMap && map.maxValue + 1u > st.shiftOf.size()) return "the depth map has more levels of grey than the first";
    st.map = &map;
    if (!st.depthMap) {
        const ColorMap cm = conversionColourMap(st.s, 16, false);
        std::vector<uint8_t> levels(map.sampleCount());
        for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<uint8_t>(map.samples[i] & 0x0F);
        colorsToLevels(levels.data(), static_cast<unsigned>(map.width), static_cast<unsigned>(map.height), cm, 16);
        const int limit = (st.separation >> st.q) - 1;
        st.levels.resize(levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const int level = static_cast<int8_t>(levels[i]);
            if (level >= limit || level <= -limit)
                return "the levels are too great to convert with a far separation of " + std::to_string(st.separation);
            st.levels[i] = static_cast<int8_t>(level);
        }
    }
    if (st.keep) {
        const std::size_t n = static_cast<std::size_t>(st.width) * static_cast<std::size_t>(st.height);
        st.current.resize(n);
        st.currentShift.resize(n);
    }
    return "";
}

void OffScreenPass::dots(int y0, int count, uint32_t* out, std::size_t stride) {
    State& st = *st_;
    thread_local Scratch t;  // kept from row to row: fresh memory costs a page fault a page
    for (int r = 0; r < count; ++r) {
        const int y = y0 + r;
        uint32_t* row = out + static_cast<std::size_t>(r) * stride;
        st.row(y, t, row, false);
        if (st.keep) {
            // The frame's own dots and depths, for the next frame (each row once, by one thread).
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(st.width);
            std::copy_n(row, st.width, st.current.begin() + static_cast<std::ptrdiff_t>(at));
            std::copy_n(t.shift.data(), st.width, st.currentShift.begin() + static_cast<std::ptrdiff_t>(at));
        }
        st.guides(y, row);
    }
}

std::string OffScreenPass::nearWarning() const {
    const State& st = *st_;
    if (!st.depthMap || !(st.s.depth || st.s.depthFraction > 0)) return "";
    const int nearSeparation = st.separation - ((st.count - 1) << st.q);
    if (2 * nearSeparation >= st.separation) return "";
    return "the nearest point repeats every " + std::to_string(nearSeparation) + " pixels, less than half of the " +
           std::to_string(st.separation) + " of the background: eyes may not fuse it (the default is --depth-fraction " +
           std::to_string(default_depth_fraction).substr(0, 4) + ")";
}

bool OffScreenPass::dotBytes(int y, uint8_t* out) const {
    const State& st = *st_;
    if (!st.byteDots()) return false;
    thread_local Scratch t;
    st.byteRow(y, t, out);
    st.guides(y, out);
    return true;
}

void OffScreenPass::frameDone() {
    State& st = *st_;
    if (!st.keep) return;
    std::swap(st.previous, st.current);
    std::swap(st.previousShift, st.currentShift);
    st.havePrevious = true;
}

void OffScreenPass::reveal(int y0, int count, uint8_t* out, std::size_t stride) const {
    const State& st = *st_;
    Scratch t;
    std::vector<uint32_t> dots(static_cast<std::size_t>(st.width));
    std::vector<uint8_t> nibbles(static_cast<std::size_t>(st.width));
    std::vector<int> levels(static_cast<std::size_t>(st.width));
    const int limit = (st.separation >> st.q) - 1;
    int lo = -(limit - 1), hi = limit - 1;
    if (st.depthMap) {
        lo = st.s.crossEyed ? -(st.count - 1) : 0;
        hi = st.s.crossEyed ? 0 : st.count - 1;
    }
    for (int r = 0; r < count; ++r) {
        // The chains of dots are read from random dots of the same links, so that a
        // pattern's or a texture's plain areas still tell their depth.
        st.row(y0 + r, t, dots.data(), true);
        for (int x = 0; x < st.width; ++x) nibbles[static_cast<std::size_t>(x)] = static_cast<uint8_t>(dots[static_cast<std::size_t>(x)] & 0x0F);
        revealRow(nibbles.data(), st.width, st.separation, st.q, lo, hi, levels.data());
        uint8_t* grey = out + static_cast<std::size_t>(r) * stride;
        for (int x = 0; x < st.width; ++x) {
            const int level = levels[static_cast<std::size_t>(x)];
            int v = 0;
            if (st.depthMap) {
                const int near = st.s.crossEyed ? -level : level;
                v = st.count > 1 ? (near * 255 + (st.count - 1) / 2) / (st.count - 1) : 0;
                if (st.s.invert) v = 255 - v;
            } else {
                v = hi > lo ? ((level - lo) * 255 + (hi - lo) / 2) / (hi - lo) : 0;
            }
            grey[x] = static_cast<uint8_t>(v);
        }
    }
}

int pictureThreads() {
#ifdef __EMSCRIPTEN__
    return 1;  // the page's module is built without threads
#endif
    // The cores this process may run on (taskset, a container's CPU set), not all the
    // machine's: more threads than cores only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 8);
}

PngLayout offScreenLayout(const OffScreenPass& pass, const ConversionSettings& s) {
    PngLayout l;
    l.width = pass.width();
    l.height = pass.height();
    l.dpi = s.dpi;
    if (s.kind->png == PngKind::mono) {
        l.bitDepth = 1;
        l.colourType = 0;
    } else if (s.kind->png == PngKind::grey) {
        l.colourType = 0;
    } else if (pass.colours().trueColour) {
        l.colourType = 2;
    } else {
        l.colourType = 3;
        l.palette = pass.colours().palette;
        // Sixteen colours or fewer: two dots a byte, half the bytes to compress.
        if (l.palette.size() <= 16) l.bitDepth = 4;
    }
    return l;
}

namespace {

template <typename Dot>
void packRow(const DotColours& c, PngKind kind, const Dot* dots, int width, uint8_t* row) {
    // Colour numbers go through a table of their greys or bits, made for the row.
    uint8_t greyOf[256] = {}, bitOf[256] = {};
    if (!c.trueColour)
        for (std::size_t i = 0; i < c.palette.size() && i < 256; ++i) {
            greyOf[i] = luma(c.palette[i]);
            // The monochrome screen: an odd colour number is white; a pattern's colour
            // is white when light.
            bitOf[i] = c.screen ? i & 1 : greyOf[i] >= 128;
        }
    if (kind == PngKind::mono) {
        const int whole = width / 8;
        for (int i = 0; i < whole; ++i) {
            const Dot* d = dots + 8 * i;
            unsigned b = 0;
            if (c.trueColour)
                for (int k = 0; k < 8; ++k) b |= static_cast<unsigned>(luma(d[k]) >= 128) << (7 - k);
            else
                for (int k = 0; k < 8; ++k) b |= static_cast<unsigned>(bitOf[d[k] & 0xFF]) << (7 - k);
            row[i] = static_cast<uint8_t>(b);
        }
        if (width % 8) {
            unsigned b = 0;
            for (int x = whole * 8; x < width; ++x)
                b |= static_cast<unsigned>(c.trueColour ? luma(dots[x]) >= 128 : bitOf[dots[x] & 0xFF]) << (7 - x % 8);
            row[whole] = static_cast<uint8_t>(b);
        }
    } else if (kind == PngKind::grey) {
        if (c.trueColour)
            for (int x = 0; x < width; ++x) row[x] = luma(dots[x]);
        else
            for (int x = 0; x < width; ++x) row[x] = greyOf[dots[x] & 0xFF];
    } else if (c.trueColour) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uint8_t>(dots[x] >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(dots[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(dots[x]);
        }
    } else if (c.palette.size() <= 16) {
        // By output byte, which the compiler turns into vector code for byte dots.
        const int pairs = width / 2;
        for (int i = 0; i < pairs; ++i) row[i] = static_cast<uint8_t>((dots[2 * i] & 0x0F) << 4 | (dots[2 * i + 1] & 0x0F));
        if (width % 2) row[width / 2] = static_cast<uint8_t>((dots[width - 1] & 0x0F) << 4);
    } else {
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(dots[x]);
    }
}

}  // namespace

void packDots(const DotColours& c, PngKind kind, const uint32_t* dots, int width, uint8_t* row) { packRow(c, kind, dots, width, row); }
void packDots(const DotColours& c, PngKind kind, const uint8_t* dots, int width, uint8_t* row) { packRow(c, kind, dots, width, row); }

Conversion convertOffScreen(const Picture& map, const ConversionSettings& s, const ByteSink& output) {
    // The dots take the colours of the 640 x 480 screen.
    if (std::string fault = enterMode(5, 9); !fault.empty()) return {fault, {}, {}};
    OffScreenPass pass;
    if (std::string fault = pass.prepare(map, s); !fault.empty()) return {fault, {}, {}};
    if (std::string fault = pass.next(map); !fault.empty()) return {fault, {}, {}};
    const PngLayout layout = offScreenLayout(pass, s);
    const std::size_t rowBytes = pngRowBytes(layout);
    const int width = pass.width();
    // Each band reads its own rows of the map only: where they lie in the mapped file,
    // they leave memory once made, so a map of any height costs a few bands of it. A
    // page fault maps the file's pages round it too (64 KiB by default), into the
    // neighbours' rows: a band lets go of a margin either side that covers them.
    const std::size_t mapRow = static_cast<std::size_t>(width) * static_cast<std::size_t>(map.channels());
    constexpr std::size_t faultAround = std::size_t{256} << 10;
    // A small map stays: letting go of it would cost page faults for little memory.
    const bool letGo = mapRow * static_cast<std::size_t>(pass.height()) >= (std::size_t{16} << 20);
    auto doneWith = [&](int y0, int count) {
        if (!letGo) return;
        const std::size_t from = static_cast<std::size_t>(y0) * mapRow;
        const std::size_t start = from > faultAround ? from - faultAround : 0;
        map.samples.release(start, from - start + static_cast<std::size_t>(count) * mapRow + faultAround);
    };
    BandPng png(layout, output);
    png.begin();
    const bool ok = png.picture(
        [&](int y0, int count, uint8_t* rows) {
            thread_local std::vector<uint32_t> dots;
            thread_local std::vector<uint8_t> bytes;
            dots.resize(static_cast<std::size_t>(width));
            bytes.resize(static_cast<std::size_t>(width));
            for (int r = 0; r < count; ++r) {
                uint8_t* row = rows + static_cast<std::size_t>(r) * (rowBytes + 1) + 1;
                if (pass.dotBytes(y0 + r, bytes.data())) {
                    packDots(pass.colours(), s.kind->png, bytes.data(), width, row);
                } else {
                    pass.dots(y0 + r, 1, dots.data(), 0);
                    packDots(pass.colours(), s.kind->png, dots.data(), width, row);
                }
            }
            doneWith(y0, count);
            return true;
        },
        s.threads);
    if (!ok) return {"the output could not be made", {}, {}};
    png.end();
    Conversion result;
    result.warning = pass.nearWarning();
    if (s.reveal) {
        PngLayout grey;
        grey.width = width;
        grey.height = pass.height();
        grey.colourType = 0;
        BandPng view(grey, [&](const uint8_t* d, std::size_t n) { result.reveal.insert(result.reveal.end(), d, d + n); });
        view.begin();
        view.picture(
            [&](int y0, int count, uint8_t* rows) {
                pass.reveal(y0, count, rows + 1, static_cast<std::size_t>(width) + 1);
                doneWith(y0, count);
                return true;
            },
            s.threads);
        view.end();
    }
    return result;
}
