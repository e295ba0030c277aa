// The window's drawing of changed parts: a part drawn alone must give exactly the
// window pixels that drawing the whole picture gives there, and must hold every
// window pixel that shows a changed image pixel.
#include "platform/host/frame_update.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using host::PixelRect;
using host::ScreenImage;

// A pixel's value is its index in row order, so a value read from a stretched picture tells which
// image pixel it came from.
ScreenImage numbered(int width, int height) {
    ScreenImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgb.push_back(static_cast<uint32_t>(i));
    return image;
}

TEST(FrameUpdate, ThePictureIsFourByThreeInTheMiddleOfTheWindow) {
    struct Case {
        int width, height;
        PixelRect area;
    };
    // In 1280x720 the height limits the picture: 720 * 4 / 3 = 960 columns, and half of the 320
    // left over is 160. In 321x240 one column is left over, and its half rounds down to 0.
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {1280, 720, {160, 0, 960, 720}},  // bars left and right
        {800, 800, {0, 100, 800, 600}},   // bars above and below
        {321, 240, {0, 0, 320, 240}},
    };
    for (const Case& c : cases) EXPECT_EQ(host::picture_area(c.width, c.height), c.area) << c.width << "x" << c.height;
}

TEST(FrameUpdate, TheChangedAreaBoundsEveryChangedPixel) {
    const ScreenImage before = numbered(40, 30);
    EXPECT_TRUE(host::changed_area(before, before).empty());
    ScreenImage after = before;
    after.rgb[5 * 40 + 7] = 0xFFFFFF;
    EXPECT_EQ(host::changed_area(before, after), (PixelRect{7, 5, 1, 1}));
    after.rgb[20 * 40 + 2] = 0xFFFFFF;
    after.rgb[9 * 40 + 39] = 0xFFFFFF;
    // Columns 2 to 39 and rows 5 to 20 hold the three changes, hence 38 by 16.
    EXPECT_EQ(host::changed_area(before, after), (PixelRect{2, 5, 38, 16}));
    // Both pictures hold the values 0 to 1199 in the same order, so only their sizes differ; a new
    // size makes the whole new picture count as changed.
    EXPECT_EQ(host::changed_area(before, numbered(30, 40)), (PixelRect{0, 0, 30, 40}));
    // The first and the last column: a row's end is not the next row's start.
    ScreenImage edges = before;
    edges.rgb[10 * 40 + 0] = 0xFFFFFF;
    EXPECT_EQ(host::changed_area(before, edges), (PixelRect{0, 10, 1, 1}));
    // This is index 399, next to 400 in memory but at the other end of the row above, so the
    // bounds span the full width.
    edges.rgb[9 * 40 + 39] = 0xFFFFFF;
    EXPECT_EQ(host::changed_area(before, edges), (PixelRect{0, 9, 40, 2}));
}

TEST(FrameUpdate, APartDrawnAloneMatchesTheWholePictureAndCoversItsPixels) {
    const ScreenImage image = numbered(640, 350);
    const PixelRect parts[] = {{0, 0, 1, 1}, {639, 349, 1, 1}, {100, 200, 8, 16}, {3, 7, 300, 2}, {0, 0, 640, 350}};
    // The last area has fewer pixels than the image, so some image pixels are shown nowhere in it.
    for (const PixelRect area : {PixelRect{0, 0, 960, 720}, PixelRect{13, 0, 1000, 750}, PixelRect{0, 5, 427, 320}}) {
        const std::vector<uint32_t> whole = host::stretch(image, area, area);
        for (const PixelRect& part : parts) {
            const PixelRect window = host::window_part(part, image.width, image.height, area);
            const std::vector<uint32_t> alone = host::stretch(image, area, window);
            ASSERT_EQ(alone.size(), static_cast<std::size_t>(window.w) * window.h);
            for (int y = 0; y < area.h; ++y)
                for (int x = 0; x < area.w; ++x) {
                    const uint32_t shown = whole[static_cast<std::size_t>(y) * area.w + x];
                    // Turns the value back into an image position: 1283 is column 3 of row 2.
                    const int sx = static_cast<int>(shown % 640), sy = static_cast<int>(shown / 640);
                    const bool in_part = sx >= part.x && sx < part.x + part.w && sy >= part.y && sy < part.y + part.h;
                    // x and y count from the picture's corner while window is in window
                    // coordinates, so the area's offset is added first.
                    const int wx = area.x + x - window.x, wy = area.y + y - window.y;
                    const bool in_window = wx >= 0 && wx < window.w && wy >= 0 && wy < window.h;
                    // Equality works both ways: the window part may neither miss a pixel that
                    // shows the part nor take in one that does not.
                    ASSERT_EQ(in_part, in_window) << "window pixel " << x << "," << y << " of area width " << area.w;
                    if (in_window) {
                        ASSERT_EQ(alone[static_cast<std::size_t>(wy) * window.w + wx], shown);
                    }
                }
        }
    }
}

}  // namespace
