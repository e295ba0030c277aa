// Saved screen rectangles: sizes, the 64 KB limit, round trips and put operations.
#include <vector>

#include "gfx_session.h"
#include "platform/little_endian.h"

namespace {

using namespace gfx;
using gfx_test::Picture;
using gfx_test::screen_is;

// A size is 6 bytes of header plus the rows, each rounded up to whole bytes. With 16 colours a row
// has four planes: 9 pixels take 2 bytes in each, so 3 rows give 6 + 3 * 8 = 30. At 640 pixels,
// 204 rows make 65286 bytes, while 205 would make 65606, over 64 KB, and the answer is 0.
TEST(ImageSize, RowsAtTheModesBitsPerPixel) {
    struct Case {
        int driver, mode, w, h;
        unsigned size;
    } const cases[] = {
        {VGA, 2, 1, 1, 6 + 4},          {VGA, 2, 9, 3, 6 + 3 * 4 * 2},  {VGA, 2, 640, 204, 6 + 204 * 320},
        {VGA, 2, 640, 205, 0},          {VGA, 2, 640, 480, 0},          {EGA64, 1, 17, 2, 6 + 2 * 4 * 3},
        {CGA, 1, 5, 4, 6 + 4 * 2},      {CGA, 1, 320, 200, 6 + 200 * 80}, {CGA, 4, 9, 2, 6 + 2 * 2},
        {HERCMONO, 0, 720, 348, 6 + 348 * 90},
    };
    for (const auto& c : cases) {
        gfx_test::start(c.driver, c.mode);
        EXPECT_EQ(imagesize(10, 10, 10 + c.w - 1, 10 + c.h - 1), c.size) << c.driver << "/" << c.mode << " " << c.w << "x" << c.h;
        // The corners may be given in either order.
        EXPECT_EQ(imagesize(10 + c.w - 1, 10 + c.h - 1, 10, 10), c.size);
    }
    closegraph();
}

class Images : public gfx_test::Vga {
protected:
    // Every pixel of the screen gets a colour of its own pattern.
    void paint() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) putpixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
    }
    // The rectangle must stay within the 64 KB limit: beyond it imagesize gives 0 and the buffer
    // would have no room for getimage.
    std::vector<uint8_t> save(int l, int t, int r, int b) {
        std::vector<uint8_t> img(imagesize(l, t, r, b));
        getimage(l, t, r, b, img.data());
        return img;
    }
};

TEST_F(Images, GetAndPutBackRoundTrip) {
    paint();
    const Picture before = gfx_test::screen();
    // The header holds the width and height less one, so 321 x 191 pixels are stored as 320 and
    // 190.
    const auto img = save(13, 7, 13 + 320, 7 + 190);  // half the screen's width, odd edges
    EXPECT_EQ(get_le16(img.data()), 320);
    EXPECT_EQ(get_le16(img.data() + 2), 190);
    cleardevice();
    putimage(13, 7, img.data(), COPY_PUT);
    Picture want;
    for (int y = 7; y <= 197; ++y)
        for (int x = 13; x <= 333; ++x) want.at(x, y) = before.at(x, y);
    EXPECT_TRUE(screen_is(want));

    // Both halves of the whole screen, as the toolkit saves a window.
    paint();
    // 204 full rows are the most one image can hold, so two images cover rows 0 to 407; the rows
    // below stay blank in the expected picture. Painting again gives the same pattern, so the
    // earlier copy still serves for comparison.
    const auto upper = save(0, 0, 639, 203);
    const auto lower = save(0, 204, 639, 407);
    cleardevice();
    putimage(0, 0, upper.data(), COPY_PUT);
    putimage(0, 204, lower.data(), COPY_PUT);
    for (int y = 0; y <= 407; ++y)
        for (int x = 0; x < 640; ++x) want.at(x, y) = before.at(x, y);
    EXPECT_TRUE(screen_is(want));
}

// NOT_PUT writes the inverted image whatever the screen holds: 1010 becomes 0101.
TEST_F(Images, PutOperationsCombineWithTheScreen) {
    setfillstyle(SOLID_FILL, 0b1010);
    bar(0, 0, 3, 0);
    const auto img = save(0, 0, 3, 0);
    struct Case {
        int op;
        uint8_t result;  // over a screen of colour 0110
    } const cases[] = {{COPY_PUT, 0b1010}, {XOR_PUT, 0b1100}, {OR_PUT, 0b1110}, {AND_PUT, 0b0010}, {NOT_PUT, 0b0101}};
    for (const auto& c : cases) {
        // Laid afresh for each operation, since the previous result would otherwise be the screen
        // operand. The pixels on both sides of 102 to 105 must keep this colour.
        setfillstyle(SOLID_FILL, 0b0110);
        bar(100, 100, 110, 100);
        putimage(102, 100, img.data(), c.op);
        for (int x = 100; x <= 110; ++x) EXPECT_EQ(getpixel(x, 100), (x >= 102 && x <= 105) ? c.result : 0b0110) << c.op << " at " << x;
    }
}

// The position counts from the viewport's corner: -5, -3 puts the 20 x 10 image at 95, 97 on the
// screen. It reaches past all four edges, so the whole viewport turns 9 and nothing outside it
// changes.
TEST_F(Images, PutIsClippedToTheViewport) {
    setfillstyle(SOLID_FILL, 9);
    bar(0, 0, 19, 9);
    const auto img = save(0, 0, 19, 9);
    cleardevice();
    setviewport(100, 100, 109, 104, 1);
    putimage(-5, -3, img.data(), COPY_PUT);
    Picture want;
    for (int y = 100; y <= 104; ++y)
        for (int x = 100; x <= 109; ++x) want.at(x, y) = (y - 100 + 3 <= 9 && x - 100 + 5 <= 19) ? 9 : 0;
    EXPECT_TRUE(screen_is(want));
}

// Here a byte holds four pixels. The rectangle starts at pixel 1, inside a byte, and leaves a
// one-pixel border that must stay blank.
TEST(ImagesCga, FourColourRoundTrip) {
    gfx_test::start(CGA, 1);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) putpixel(x, y, (x + 2 * y) % 4);
    const Picture before = gfx_test::screen();
    std::vector<uint8_t> img(imagesize(1, 1, 318, 198));
    getimage(1, 1, 318, 198, img.data());
    cleardevice();
    putimage(1, 1, img.data(), COPY_PUT);
    Picture want;
    for (int y = 1; y <= 198; ++y)
        for (int x = 1; x <= 318; ++x) want.at(x, y) = before.at(x, y);
    EXPECT_TRUE(screen_is(want));
    closegraph();
}

}  // namespace
