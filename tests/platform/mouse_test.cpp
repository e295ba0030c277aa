/*
 * Works the mouse driver from both sides: the host calls put in movement and button changes, and
 * the program's calls read back position, counts and pointer state. The driver's state is shared
 * by the whole process, so the fixture installs it anew before each test, after choosing the mouse
 * kind and the video mode. Positions are in virtual coordinates, which equal pixels in the
 * 640-wide mode and are doubled across in the 320-wide one.
 */
#include "platform/mouse/mouse_driver.h"

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"

namespace {

class MouseDriverTest : public ::testing::Test {
protected:
    void SetUp() override { install(settings::MouseKind::two_buttons, 640); }
    void TearDown() override { settings::mutable_for_tests() = settings::Settings{}; }
    // Begins from default settings so that nothing from an earlier call remains. A width other
    // than 320 gives the 640x480 mode.
    static void install(settings::MouseKind kind, int width) {
        settings::mutable_for_tests() = settings::Settings{};
        settings::mutable_for_tests().mouse = kind;
        if (width == 320) vga::set_mode({320, 200, 4, vga::ColorHardware::cga4, 4});
        else vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
        mouse_driver::install();
    }
    static void position(int& x, int& y) {
        int buttons = 0;
        mouse_driver::get_position(x, y, buttons);
    }
};

TEST_F(MouseDriverTest, InstalledDriverAnswersAtItsVector) {
    EXPECT_TRUE(mouse_driver::installed());
    EXPECT_NE(dos::get_vector(0x33), nullptr);
    // 0xCF is the x86 IRET instruction: a vector that leads straight to it has no driver behind
    // it, as with MouseKind::none below.
    EXPECT_NE(mouse_driver::vector_first_byte(), 0xCF);
    // reset returns the number of buttons, and 0 when there is no driver.
    EXPECT_EQ(mouse_driver::reset(), 2);
    install(settings::MouseKind::one_button, 640);
    EXPECT_EQ(mouse_driver::reset(), 1);
    install(settings::MouseKind::none, 640);
    EXPECT_FALSE(mouse_driver::installed());
    EXPECT_EQ(mouse_driver::vector_first_byte(), 0xCF);
    EXPECT_EQ(mouse_driver::reset(), 0);
    mouse_driver::show_pointer();
    EXPECT_FALSE(mouse_driver::pointer_visible());
}

TEST_F(MouseDriverTest, ShowHideCounterStartsHidden) {
    mouse_driver::reset();
    EXPECT_FALSE(mouse_driver::pointer_visible());
    mouse_driver::show_pointer();
    EXPECT_TRUE(mouse_driver::pointer_visible());
    mouse_driver::show_pointer();  // the counter never rises above 0
    // One hide is enough after two shows; had the counter risen to 1, the pointer would still be
    // visible here.
    mouse_driver::hide_pointer();
    EXPECT_FALSE(mouse_driver::pointer_visible());
    // The second hide takes the counter to -2, so the first show only reaches -1 and the second
    // brings it back to 0, where the pointer is visible.
    mouse_driver::hide_pointer();
    mouse_driver::show_pointer();
    EXPECT_FALSE(mouse_driver::pointer_visible());
    mouse_driver::show_pointer();
    EXPECT_TRUE(mouse_driver::pointer_visible());
    mouse_driver::reset();
    EXPECT_FALSE(mouse_driver::pointer_visible());
}

TEST_F(MouseDriverTest, CoordinatesAreDoubledAcrossIn320WideModes) {
    struct Case {
        int width, px, py, vx, vy;
    };
    const Case cases[] = {{640, 100, 50, 100, 50}, {320, 100, 50, 200, 50}, {320, 319, 199, 638, 199}};
    for (const auto& c : cases) {
        install(settings::MouseKind::two_buttons, c.width);
        int x = 0, y = 0;
        position(x, y);
        // The same in both modes, because the virtual screen is 640 wide in each.
        EXPECT_EQ(x, 320) << c.width;  // reset centres the pointer on the virtual screen
        mouse_driver::host_move_to_pixel(c.px, c.py);
        position(x, y);
        EXPECT_EQ(x, c.vx) << c.width;
        EXPECT_EQ(y, c.vy) << c.width;
        int px = 0, py = 0;
        mouse_driver::pointer_pixel(px, py);
        // Going back to pixels halves the column again in the 320-wide mode: 638 gives 319.
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
}

TEST_F(MouseDriverTest, RangesClampThePosition) {
    // A new range also moves a pointer that is already outside it: from the centre, 320 across
    // becomes 300 and 240 down becomes 60.
    mouse_driver::set_x_range(100, 300);
    mouse_driver::set_y_range(60, 50);  // swapped limits are taken in order
    int x = 0, y = 0;
    position(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 60);
    mouse_driver::host_move_to_pixel(0, 0);
    position(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    mouse_driver::set_position(400, 55);
    position(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 55);
    // Without the reset the next move would stop at 300,60.
    mouse_driver::reset();  // the whole screen again
    mouse_driver::host_move_to_pixel(639, 479);
    position(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

TEST_F(MouseDriverTest, PressesAndReleasesAreCountedSinceTheLastQuery) {
    mouse_driver::host_move_to_pixel(10, 20);
    mouse_driver::host_button(0, true);
    mouse_driver::host_button(0, true);  // no change: not a second press
    mouse_driver::host_move_to_pixel(30, 40);
    mouse_driver::host_button(0, false);
    mouse_driver::host_move_to_pixel(50, 60);
    mouse_driver::host_button(0, true);
    int count = 0, x = 0, y = 0;
    // The result is the buttons held now, with bit 0 for left and bit 1 for right. The count
    // covers the time since the last query, and the position is that of the latest press, not the
    // first.
    EXPECT_EQ(mouse_driver::button_presses(0, count, x, y), 1);  // left still down
    EXPECT_EQ(count, 2);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    // The query above set the count back to 0.
    mouse_driver::button_presses(0, count, x, y);
    EXPECT_EQ(count, 0);
    // Releases have their own count and position, which the press queries leave alone.
    mouse_driver::button_releases(0, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // Left is let go first so that the next result is 2 for right alone, not 3 for both.
    mouse_driver::host_button(0, false);
    mouse_driver::host_button(1, true);
    EXPECT_EQ(mouse_driver::button_presses(1, count, x, y), 2);
    EXPECT_EQ(count, 1);
}

TEST_F(MouseDriverTest, OneButtonMouseHasNoRightButton) {
    install(settings::MouseKind::one_button, 640);
    // The driver ignores this press entirely: it appears neither in the button state nor in the
    // count.
    mouse_driver::host_button(1, true);
    int count = 0, x = 0, y = 0;
    EXPECT_EQ(mouse_driver::button_presses(1, count, x, y), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(MouseDriverTest, PointerShapeIsStoredForTheHost) {
    EXPECT_FALSE(mouse_driver::pointer_custom_shape());
    std::array<uint16_t, 32> masks{};
    masks[0] = 0x1234;
    masks[31] = 0xABCD;
    // The hot spot may lie outside the shape, here one line above it, so the negative value must
    // come back unchanged.
    mouse_driver::set_graphics_pointer(0, -1, masks);
    EXPECT_TRUE(mouse_driver::pointer_custom_shape());
    EXPECT_EQ(mouse_driver::pointer_masks(), masks);
    EXPECT_EQ(mouse_driver::pointer_hot_x(), 0);
    EXPECT_EQ(mouse_driver::pointer_hot_y(), -1);
    // A reset drops the program's own shape as well as hiding the pointer.
    mouse_driver::reset();
    EXPECT_FALSE(mouse_driver::pointer_custom_shape());
}

}  // namespace
