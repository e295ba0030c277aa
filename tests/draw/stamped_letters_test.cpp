// A letter is its glyph stamped once for every pixel of the brush of its stroke width:
// drawChar must set exactly the pixels that drawing the glyph with outtextxy at each
// offset of the brush sets, for every letter, size, stroke width and face, whole and cut
// by the screen's edges; and what it covers is the letter's extent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/model/text_shapes.h"
#include "draw/screen/text_objects.h"
#include "tests/draw/editor_fixture.h"

namespace {

constexpr int sizes[18] = {8, 10, 12, 14, 17, 20, 23, 26, 30, 34, 38, 42, 47, 52, 58, 64, 70, 76};
constexpr int strokes[4] = {13, 20, 27, 38};

struct Case {
    const char* name;
    int mode, face, width;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StampedLettersTest : public EditorTest, public ::testing::WithParamInterface<Case> {
protected:
    static void clearScreen() {
        const vga::Geometry& g = vga::geometry();
        std::fill(vga::pixels(), vga::pixels() + g.width * g.height, uint8_t{0});
    }
};

TEST_P(StampedLettersTest, EveryLetterIsTheGlyphStampedOnceAPixelOfTheBrush) {
    const Case& c = GetParam();
    open(machineFor(c.mode));
    const int W = screen_width(), H = screen_height();
    const int colour = 1;
    hideCursor();  // drawChar's own hiding then nests and nothing else is drawn
    int extentsChecked = 0;
    for (int size = 0; size < 18; ++size) {
        // The brush: S x T / 76 to the nearest pixel, scaled to the screen.
        const int k = (sizes[size] * strokes[c.width] * 2 + 76) / 152;
        const int bw = std::max(1, (2 * W * k + 640) / 1280), bh = std::max(1, (2 * H * k + 480) / 960);
        // Where a letter is drawn: well inside the screen, and across each of its edges.
        const int places[5][2] = {{W / 4, H / 3}, {W - bw - 4, H / 2}, {W / 2, H - 3}, {W / 2, 1}, {-bw - 2, H / 2}};
        for (int ch = 32; ch < 127; ++ch) {
            const char text[2] = {static_cast<char>(ch), 0};
            for (const int place : {0, 1 + ch % 4}) {
                SCOPED_TRACE(testing::Message() << "size " << size + 1 << " '" << text << "' at place " << place);
                const int x = places[place][0], y = places[place][1];
                clearScreen();
                gfx::moveto(x, y);
                drawChar(text[0], colour, size, c.width, c.face);
                const std::vector<uint8_t> drawn = screenPixels();

                // The rule, one stamp at a time: the capitals centred on a point a quarter
                // of the character box below its top.
                clearScreen();
                setTextStyle(size, c.width, c.face);
                const int h = bh + gfx::textheight("A");
                const int centre = y - h / 4 + gfx::textheight(text) / 2 + bh / 2;
                gfx::setcolor(colour);
                for (int i = 0; i < bw; ++i)
                    for (int j = -bh / 2; j <= (bh + 1) / 2 - 1; ++j) gfx::outtextxy(x + i, centre + j, text);
                const std::vector<uint8_t> stamped = screenPixels();
                int differing = 0;
                for (std::size_t p = 0; p < drawn.size(); ++p) differing += drawn[p] != stamped[p];
                ASSERT_EQ(differing, 0);

                if (place != 0) continue;
                // Its extent: the character box and every pixel it inked.
                Box want = charBox(text[0], x, y, size, c.width, c.face);
                bool edge = false;
                for (int py = 0; py < H; ++py)
                    for (int px = 0; px < W; ++px)
                        if (stamped[static_cast<std::size_t>(py * W + px)]) {
                            want = {std::min(want.left, px), std::min(want.top, py), std::max(want.right, px), std::max(want.bottom, py)};
                            edge = edge || px == 0 || py == 0 || px == W - 1 || py == H - 1;
                        }
                if (edge) continue;  // cut by the screen: the pixels do not show all of it
                const Box got = charExtent(text[0], x, y, size, c.width, c.face);
                EXPECT_EQ(got.left, want.left);
                EXPECT_EQ(got.top, want.top);
                EXPECT_EQ(got.right, want.right);
                EXPECT_EQ(got.bottom, want.bottom);
                ++extentsChecked;
            }
        }
    }
    showCursor();
    EXPECT_GT(extentsChecked, 18 * 95 / 2);
}

const Case cases[] = {
    {"TriplexThin", vga640x480, 0, 0},           {"TriplexNormal", vga640x480, 0, 1},
    {"TriplexThick", vga640x480, 0, 2},          {"TriplexExtraThick", vga640x480, 0, 3},
    {"SansThin", vga640x480, 1, 0},              {"SansNormal", vga640x480, 1, 1},
    {"SansThick", vga640x480, 1, 2},             {"SansExtraThick", vga640x480, 1, 3},
    // Screens whose brush is not square.
    {"TriplexExtraThickOn640x350", ega640x350, 0, 3}, {"SansNormalOn640x350", ega640x350, 1, 1},
    {"TriplexNormalOn320x200", cga320x200, 0, 1},     {"SansExtraThickOn320x200", cga320x200, 1, 3},
};
INSTANTIATE_TEST_SUITE_P(Styles, StampedLettersTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
