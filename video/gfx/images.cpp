// Saved screen rectangles: imagesize, getimage, putimage.
//
// An image is a 6-byte header (width - 1, height - 1 and the bits per pixel, 16-bit
// words) followed by the rows, each as long as the classic adapter's row of that width:
// 4 planes of (w + 7) / 8 bytes on the planar modes, (2w + 7) / 8 bytes on CGA four
// colours, (w + 7) / 8 bytes on two colours. Our rows hold the pixels packed at the
// mode's bits per pixel (4, 2 or 1), the leftmost in the high bits, the rest zero.
#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"
#include "video/gfx/raster.h"

namespace gfx {

namespace {

using detail::state;

constexpr std::size_t header_bytes = 6;
// The largest image, header included, that imagesize reports. A 640-pixel row takes 320 bytes on a
// planar mode, so 204 rows (65286 bytes) fit and 205 do not.
constexpr uint64_t image_limit = 65535;

// Two colours are tested first, whatever the hardware. Planar modes get 4 bits even when they show
// only 4 colours, because the choice rests on the hardware and not on the colour count.
int bits_per_pixel() {
    const auto& m = state().mode;
    if (m.colors == 2) return 1;
    return m.hardware == vga::ColorHardware::cga4 ? 2 : 4;
}

// For a width of 10 this gives 2, 3 and 8 bytes at 1, 2 and 4 bits. Packed 4-bit pixels would need
// only 5 of those 8; the other 3 are padding.
uint64_t row_bytes(uint64_t width, int bits) {
    switch (bits) {
    case 1: return (width + 7) / 8;
    case 2: return (2 * width + 7) / 8;
    default: return 4 * ((width + 7) / 8);
    }
}

// Applies one put operation to a screen pixel.
uint8_t combine(uint8_t screen, uint8_t image, int op, uint8_t mask) {
    switch (op) {
    case XOR_PUT: return static_cast<uint8_t>(screen ^ image);
    case OR_PUT: return static_cast<uint8_t>(screen | image);
    case AND_PUT: return static_cast<uint8_t>(screen & image);
    // The inversion is done in int and sets every higher bit, so the mask brings it back to a
    // colour: image 5 with mask 15 gives 10.
    case NOT_PUT: return static_cast<uint8_t>(~image & mask);
    default: return image;
    }
}

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
    if (!detail::ready()) return 0;
    // The corners may come in either order. Widening before the subtraction keeps even the extreme
    // int coordinates from overflowing, and the product below still fits 64 bits.
    const uint64_t w = static_cast<uint64_t>(std::llabs(int64_t{right} - left)) + 1;
    const uint64_t h = static_cast<uint64_t>(std::llabs(int64_t{bottom} - top)) + 1;
    const uint64_t size = header_bytes + h * row_bytes(w, bits_per_pixel());
    return size > image_limit ? 0 : static_cast<unsigned>(size);
}

void getimage(int left, int top, int right, int bottom, void* image) {
    // A zero from imagesize means the rectangle is too large, and the buffer is then left
    // untouched. Otherwise the buffer must hold at least the number of bytes imagesize gives.
    if (!detail::ready() || image == nullptr || imagesize(left, top, right, bottom) == 0) return;
    const auto& s = state();
    const int64_t l = int64_t{s.viewport.left} + std::min(left, right), t = int64_t{s.viewport.top} + std::min(top, bottom);
    const int64_t w = std::llabs(int64_t{right} - left) + 1, h = std::llabs(int64_t{bottom} - top) + 1;
    const int bits = bits_per_pixel();
    const auto stride = static_cast<std::size_t>(row_bytes(static_cast<uint64_t>(w), bits));
    auto* out = static_cast<uint8_t*>(image);
    put_le16(out, static_cast<unsigned>(w - 1));
    put_le16(out + 2, static_cast<unsigned>(h - 1));
    put_le16(out + 4, static_cast<unsigned>(bits));
    // Pixels are ORed in below, so the rows must start at zero. Padding and pixels outside the
    // screen keep that zero.
    std::memset(out + header_bytes, 0, stride * static_cast<std::size_t>(h));
    const int per_byte = 8 / bits;
    for (int64_t row = 0; row < h; ++row) {
        uint8_t* dst = out + header_bytes + static_cast<std::size_t>(row) * stride;
        const int64_t y = t + row;
        // Reading is limited by the screen, not by the viewport, although the coordinates are
        // relative to the viewport.
        if (y < 0 || y >= s.mode.height) continue;
        for (int64_t col = 0; col < w; ++col) {
            const int64_t x = l + col;
            if (x < 0 || x >= s.mode.width) continue;
            // At 2 bits, column 5 is the second pixel of byte 1, so its shift is 8 - 2 * 2 = 4.
            const int shift = 8 - bits * (static_cast<int>(col % per_byte) + 1);
            const auto v = static_cast<uint8_t>(vga::get_pixel(static_cast<int>(x), static_cast<int>(y)) & ((1 << bits) - 1));
            dst[col / per_byte] = static_cast<uint8_t>(dst[col / per_byte] | (v << shift));
        }
    }
}

void putimage(int left, int top, const void* image, int op) {
    if (!detail::ready() || image == nullptr) return;
    if (op < COPY_PUT || op > NOT_PUT) {
        detail::report(grError);
        return;
    }
    const auto* in = static_cast<const uint8_t*>(image);
    const int64_t w = int64_t{get_le16(in)} + 1, h = int64_t{get_le16(in + 2)} + 1;
    const int bits = get_le16(in + 4);
    // The depth comes from the image, not from the current mode. Checking it here also keeps a
    // zero from reaching the division that gives per_byte.
    if (bits != 1 && bits != 2 && bits != 4) {
        detail::report(grError);
        return;
    }
    const auto& s = state();
    const detail::Rect clip = detail::clip_rect();
    const auto stride = static_cast<std::size_t>(row_bytes(static_cast<uint64_t>(w), bits));
    const int per_byte = 8 / bits;
    const auto mask = static_cast<uint8_t>(detail::max_color());
    const int64_t l = int64_t{s.viewport.left} + left, t = int64_t{s.viewport.top} + top;
    uint8_t* frame = vga::pixels();
    // Starting at the first visible row skips the clipped ones: with t = -5 and clip.top = 0,
    // drawing begins at row 5. Columns work the same way, and an image wholly outside the clip
    // runs no iteration.
    for (int64_t row = std::max<int64_t>(0, clip.top - t); row < h && t + row <= clip.bottom; ++row) {
        const uint8_t* src = in + header_bytes + static_cast<std::size_t>(row) * stride;
        uint8_t* dst = frame + (t + row) * s.mode.width;
        for (int64_t col = std::max<int64_t>(0, clip.left - l); col < w && l + col <= clip.right; ++col) {
            const int shift = 8 - bits * (static_cast<int>(col % per_byte) + 1);
            // Masking drops bits the current mode has no colour for, as when a 4-bit image is put
            // on a mode with fewer colours.
            const auto v = static_cast<uint8_t>(((src[col / per_byte] >> shift) & ((1 << bits) - 1)) & mask);
            dst[l + col] = combine(dst[l + col], v, op, mask);
        }
    }
    vga::touch();
}

}  // namespace gfx
