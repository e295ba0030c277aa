/*
 * Turns checkerboards of colours 0 and 1 in a packed picture into colour 2, one unpacked line at a
 * time. Each row is unpacked, has the inside of its patterns and then its edges marked, and is
 * packed again; the columns follow once all rows are done. The order matters, because the edge
 * steps act only where a 2 is already near.
 */
#include "engine/dither.h"

#include <vector>

namespace {

using Pixels = std::vector<uint8_t>;

// Even pixels sit in the high half: pixel 5 is the low half of byte 2.
uint8_t nibbleAt(const uint8_t* buffer, uint32_t i) {
    return static_cast<uint8_t>(i & 1 ? buffer[i >> 1] & 0x0F : buffer[i >> 1] >> 4);
}

// Keeps the other pixel of the byte; v must be 0 .. 15.
void setNibble(uint8_t* buffer, uint32_t i, uint8_t v) {
    uint8_t& b = buffer[i >> 1];
    b = static_cast<uint8_t>(i & 1 ? (b & 0xF0) | v : (b & 0x0F) | v << 4);
}

// Inside of a pattern: a pixel unlike both its neighbours (not the two at each end).
void markInside(Pixels& row) {
    const Pixels seen = row;
    const int w = static_cast<int>(row.size());
    // 0 0 1 0 1 0 0 0 becomes 0 0 2 2 2 0 0 0. Rows under five pixels are left alone.
    for (int x = 2; x <= w - 3; ++x)
        if (seen[x] != seen[x - 1] && seen[x] != seen[x + 1]) row[x] = 2;
}

// Edges along a row, five pixels at a time in steps of two.
void markRowEdges(Pixels& row) {
    const Pixels seen = row;
    // A row of 16 gives 6 windows, starting at pixels 0 to 10 and reaching pixel 14.
    const int windows = (static_cast<int>(row.size()) - 4) / 2;
    for (int i = 0; i < windows; ++i) {
        const uint8_t* v = &seen[2 * i];
        const uint8_t a = v[0], b = v[1], c = v[2], d = v[3], e = v[4];
        uint8_t* out = &row[2 * i];
        const bool afterPattern = (a == 1 || a == 2) && b == 0;  // (1, 0) or (2, 0)
        const bool besideB = !afterPattern && (b == 1 || b == 2);
        // The cases below overwrite only pixels that were 0: 1 0 0 2 becomes 1 2 2 2.
        if (afterPattern && c == 2) {
            out[1] = 2;
        } else if (afterPattern && c == 0 && d == 2) {
            out[1] = out[2] = 2;
        } else if (besideB && c == 0 && d == 2) {
            out[2] = 2;
        } else if (besideB && c == 0 && d == 0 && e == 2) {
            out[2] = out[3] = 2;
        } else if (a == 2 && b == 0 && c == 1) {
            out[1] = 2;
        } else if (a == 2 && b == 0 && c == 0 && d == 1) {
            out[1] = out[2] = 2;
        } else if (b == 2 && c == 0 && d == 1) {
            out[2] = 2;
        } else if (b == 2 && c == 0 && d == 0 && e == 1) {
            out[2] = out[3] = 2;
        }
    }
}

// Edges down a column, four pixels at a time in steps of one.
void markColumnEdges(Pixels& column) {
    const Pixels seen = column;
    const int windows = static_cast<int>(column.size()) - 3;
    for (int r = 0; r < windows; ++r) {
        const uint8_t p = seen[r], q = seen[r + 1], s = seen[r + 2], t = seen[r + 3];
        // Each case needs a 0 just below a 1 or 2; 2 0 0 1 downwards becomes 2 2 2 1.
        if (q != 0 || (p != 1 && p != 2)) continue;
        if (s == 2) {
            column[r + 1] = 2;
        } else if (s == 0 && t == 2) {
            column[r + 1] = column[r + 2] = 2;
        } else if (p == 2 && s == 1) {
            column[r + 1] = 2;
        } else if (p == 2 && s == 0 && t == 1) {
            column[r + 1] = column[r + 2] = 2;
        }
    }
}

}  // namespace

void recognizeDither(int x0, int y0, int x1, int y1, uint8_t* buffer) {
    if (x1 <= x0 || y1 <= y0) return;
    const auto w = static_cast<uint32_t>(x1 - x0);
    const auto h = static_cast<uint32_t>(y1 - y0);
    Pixels row(w);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t base = y * w;
        for (uint32_t x = 0; x < w; ++x) row[x] = nibbleAt(buffer, base + x);
        markInside(row);
        markRowEdges(row);
        for (uint32_t x = 0; x < w; ++x) setNibble(buffer, base + x, row[x]);
    }
    // Columns read the rows' finished marks from the buffer.
    Pixels column(h);
    for (uint32_t x = 0; x < w; ++x) {
        for (uint32_t y = 0; y < h; ++y) column[y] = nibbleAt(buffer, y * w + x);
        markColumnEdges(column);
        for (uint32_t y = 0; y < h; ++y) setNibble(buffer, y * w + x, column[y]);
    }
}
