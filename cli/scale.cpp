/*
 * Resamples a picture to a new width and height. Colour numbers go through nearest, which copies
 * single source pixels; other samples are mixed in two steps, first across each source row and
 * then down the columns, with weights that tapsFor works out once for each direction. The across
 * step runs on demand and its rows are kept in a small ring, which works because the output rows
 * ask for source rows in rising order. fitInside stands apart and only computes a size.
 */
#include "cli/scale.h"

#include <algorithm>
#include <cmath>

namespace {

// One source position and its share in an output sample. The shares of one output position add up
// to 1, apart from rounding, so a flat area keeps its value.
struct Tap {
    int index;
    double weight;
};
using Taps = std::vector<std::vector<Tap>>;

// For each output position, the source positions and weights: the covered share of
// each source pixel when shrinking, linear interpolation between the two nearest when
// growing.
Taps tapsFor(int from, int to) {
    Taps taps(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        std::vector<Tap>& t = taps[static_cast<std::size_t>(i)];
        if (to <= from) {
            // The stretch of source that output i covers. From 5 to 2 the ratio is 2.5: output 0
            // covers 0 to 2.5, so pixels 0 and 1 weigh 0.4 each and pixel 2 weighs 0.2.
            const double a = i * ratio, b = (i + 1) * ratio;
            // The test against from is needed because b can come out slightly above it through
            // rounding.
            for (int s = static_cast<int>(a); s < b && s < from; ++s) {
                const double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
                if (cover > 0) t.push_back({s, cover / ratio});
            }
        } else {
            // Aligns pixel centres, not edges. From 2 to 4, output 1 lies at 0.25 and mixes 0.75
            // of pixel 0 with 0.25 of pixel 1; output 0 would lie at -0.25 and is held at the edge
            // pixel.
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            const int s = static_cast<int>(centre);
            const double f = centre - s;
            t.push_back({s, 1 - f});
            // At the last source pixel the clamp has made f zero, so leaving out the missing
            // neighbour loses no weight.
            if (s + 1 < from) t.push_back({s + 1, f});
        }
    }
    return taps;
}

Picture nearest(const Picture& p, int width, int height) {
    // The copy carries over the kind and the maximum value; the samples are then made at the new
    // size.
    Picture out = p;
    out.width = width;
    out.height = height;
    // Colour numbers: a byte each.
    uint8_t* samples = out.samples.makeBytes(out.sampleCount());
    for (int y = 0; y < height; ++y) {
        // The source row under the centre of the output row, in whole numbers: 4 rows to 2 picks
        // rows 1 and 3. As 2y + 1 is less than twice the height, the result stays inside the
        // source.
        const int sy = static_cast<int>((static_cast<int64_t>(y) * 2 + 1) * p.height / (2 * int64_t{height}));
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((static_cast<int64_t>(x) * 2 + 1) * p.width / (2 * int64_t{width}));
            samples[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = static_cast<uint8_t>(p.at(sx, sy));
        }
    }
    return out;
}

}  // namespace

Picture scaledPicture(const Picture& p, int width, int height) {
    if (width == p.width && height == p.height) return p;
    if (p.kind == Picture::Kind::indexed) return nearest(p, width, height);
    const int ch = p.channels();
    const Taps across = tapsFor(p.width, width), down = tapsFor(p.height, height);
    // Rows first: the source's rows at the new width, each made once and kept while the
    // output rows need it (the few rows of one output row, never the whole picture: at
    // 8192 rows of colour that would be 600 MB).
    const std::size_t rowSamples = static_cast<std::size_t>(width) * static_cast<std::size_t>(ch);
    std::size_t mostTaps = 1;
    for (const std::vector<Tap>& t : down) mostTaps = std::max(mostTaps, t.size());
    // One output row uses consecutive source rows, at most this many, so their remainders differ
    // and no row overwrites another that is still needed.
    const int kept_rows = static_cast<int>(mostTaps);  // all the rows of one output row
    std::vector<double> kept(rowSamples * kept_rows);
    std::vector<int> keptRow(kept_rows, -1);
    // The pointer returned stays good only until another source row takes the same slot.
    auto wideRow = [&](int y) -> const double* {
        double* row = kept.data() + static_cast<std::size_t>(y % kept_rows) * rowSamples;
        // Neighbouring output rows often share source rows when growing; those are found here and
        // not computed again.
        if (keptRow[static_cast<std::size_t>(y % kept_rows)] == y) return row;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < ch; ++c) {
                double sum = 0;
                for (const Tap& t : across[static_cast<std::size_t>(x)]) sum += t.weight * p.at(t.index, y, c);
                row[static_cast<std::size_t>(x) * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c)] = sum;
            }
        keptRow[static_cast<std::size_t>(y % kept_rows)] = y;
        return row;
    };
    Picture out = p;
    out.width = width;
    out.height = height;
    const bool sixteen = p.maxValue > 255;
    uint16_t* words = sixteen ? out.samples.makeWords(out.sampleCount()) : nullptr;
    uint8_t* bytes = sixteen ? nullptr : out.samples.makeBytes(out.sampleCount());
    std::vector<const double*> rows;
    for (int y = 0; y < height; ++y) {
        rows.clear();
        // Gathered in the order of the taps, since the sum below pairs rows[k] with the weight of
        // tap k.
        for (const Tap& t : down[static_cast<std::size_t>(y)]) rows.push_back(wideRow(t.index));
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < ch; ++c) {
                double sum = 0;
                const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c);
                for (std::size_t k = 0; k < rows.size(); ++k) sum += down[static_cast<std::size_t>(y)][k].weight * rows[k][at];
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                                          static_cast<std::size_t>(ch) + static_cast<std::size_t>(c);
                // The only rounding to whole numbers: the rows between the two steps stay in
                // double, so errors do not build up.
                const long v = std::clamp(std::lround(sum), 0L, static_cast<long>(p.maxValue));
                if (sixteen) words[i] = static_cast<uint16_t>(v);
                else bytes[i] = static_cast<uint8_t>(v);
            }
    }
    return out;
}

// The picture's sides must be above zero, as each may be the divisor. The products are 64-bit
// because two large sides can overflow an int.
void fitInside(int pictureWidth, int pictureHeight, int width, int height, int& outWidth, int& outHeight) {
    // The smaller of the two scales, in integers: w/W against h/H.
    if (static_cast<int64_t>(pictureWidth) * height >= static_cast<int64_t>(pictureHeight) * width) {
        outWidth = width;
        // 400 x 300 into 200 x 200 gives (60000 + 200) / 400 = 150 rows. A 1000 x 1 picture into
        // 100 x 100 would round to 0 rows, so at least 1 is kept.
        outHeight = static_cast<int>(std::max<int64_t>(1, (static_cast<int64_t>(pictureHeight) * width + pictureWidth / 2) / pictureWidth));
    } else {
        outHeight = height;
        outWidth = static_cast<int>(std::max<int64_t>(1, (static_cast<int64_t>(pictureWidth) * height + pictureHeight / 2) / pictureHeight));
    }
}
