/*
 * Turns a finished stereogram into a PNG sent to a sink. When the canvas has a video mode, the
 * dots and fusion dots are drawn on the screen and its pixels read back; otherwise the packed dots
 * are spread to a byte a pixel here and the fusion dots drawn straight into that image. Both paths
 * end in encode(), which looks up the colours the screen shows at that moment, so the mode and
 * palette must already be in place.
 */
#include "cli/render.h"

#include "cli/png_write.h"
#include "engine/packing.h"
#include "engine/stereo.h"
#include "platform/vga/vga.h"
#include "video/video_modes.h"

namespace {

// The weights add up to 1000 and 500 rounds to nearest: white gives 255 and pure green (149685 +
// 500) / 1000 = 150.
uint32_t luma(uint32_t rgb) {
    return (299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF) + 500) / 1000;
}

// A filled ellipse with a one-pixel outline, for the fusion dots of a picture larger
// than any screen.
void drawDot(std::vector<uint8_t>& image, int width, int height, int cx, int cy, int rx, int ry) {
    for (int y = cy - ry - 1; y <= cy + ry + 1; ++y)
        for (int x = cx - rx - 1; x <= cx + rx + 1; ++x) {
            // Dots near an edge are clipped rather than written outside the image.
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            auto inside = [&](double ex, double ey) {
                const double dx = (x - cx) / ex, dy = (y - cy) / ey;
                return dx * dx + dy * dy <= 1.0;
            };
            if (!inside(rx + 0.5, ry + 0.5)) continue;
            // The outline is what lies between an ellipse half a pixel larger and one half a pixel
            // smaller: at radius 3, offset 3 is outline and offset 2 is fill. A zero radius is
            // excluded because its inner radius of -0.5 would count the centre as fill.
            const bool fill = rx > 0 && ry > 0 && inside(rx - 0.5, ry - 0.5);
            image[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<uint8_t>(fill ? ui_black() : ui_white());
        }
}

bool encode(const uint8_t* colours, int width, int height, int storedColours, PngKind kind, const ByteSink& sink) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < storedColours; ++i) palette.push_back(vga::rgb_of(static_cast<uint8_t>(i)));
    if (kind == PngKind::colour) return indexedPng(width, height, colours, palette, sink);
    std::vector<uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < grey.size(); ++i) {
        // The remainder keeps the lookup inside the palette, which must not be empty.
        const uint32_t rgb = palette[colours[i] % palette.size()];
        // In monochrome every colour but pure black becomes 1, which greyPng writes as white.
        grey[i] = static_cast<uint8_t>(kind == PngKind::mono ? rgb != 0 : luma(rgb));
    }
    return greyPng(width, height, grey, kind == PngKind::mono, sink);
}

}  // namespace

bool stereogramPng(uint8_t* screenBuffer, const std::vector<uint8_t>& dots, const Canvas& c, PngKind kind,
                   bool fusionDots, const ByteSink& sink) {
    const bool mono = kind == PngKind::mono;
    if (c.mode >= 0) {
        // The screen is the picture: the whole mode, one byte a pixel.
        displayBuffer(0, 0, c.width, c.height, screenBuffer, mono);
        // Drawn after the buffer, which would otherwise cover the dots, and before the pixels are
        // read back.
        if (fusionDots) drawFusionDots();
        return encode(vga::pixels(), c.width, c.height, vga::geometry().colors, kind, sink);
    }
    std::vector<uint8_t> colours(static_cast<std::size_t>(c.outputWidth) * static_cast<std::size_t>(c.height));
    // Off the screen: the 16-colour screen shows colour v, or in monochrome 15 for an
    // odd v and 0 for an even one.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.outputWidth; ++x) {
            // Two dots share a byte, and rows lie c.width dots apart even when fewer are output.
            // With c.width 640, x 3 on row 1 is in byte (640 + 3) / 2 = 321. The half is chosen
            // from x alone, so c.width must be even.
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)) / 2;
            uint8_t v = x % 2 ? dots[i] & 0x0F : dots[i] >> 4;
            if (mono) v = v & 1 ? 15 : 0;
            colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.outputWidth) + static_cast<std::size_t>(x)] = v;
        }
    // Places come from the full canvas width, while drawing clips to the output width.
    if (fusionDots) {
        const FusionDotPlaces d = fusionDotPlaces(c.width, c.height, c.stripWidth);
        drawDot(colours, c.outputWidth, c.height, d.leftX, d.y, d.rx, d.ry);
        drawDot(colours, c.outputWidth, c.height, d.rightX, d.y, d.rx, d.ry);
    }
    return encode(colours.data(), c.outputWidth, c.height, 16, kind, sink);
}
