// The mouse pointer: detection, the hide count, scaling in 320-wide modes, its shape
// there, and the Hercules mode byte.
#include <array>

#include "tests/video/machine_fixture.h"

namespace {

// These tests boot a virtual PC, play the host's part through mouse_driver (moves and button
// presses), and compare what the program's own mouse functions report with the driver's state. The
// pointer tests need a video mode, since boot enables the mouse only when a mode is started;
// detection runs with graphics off.
class Mouse : public VirtualPc {};

TEST_F(Mouse, DetectionReportsTheDriverAndItsButtons) {
    struct Row {
        settings::MouseKind kind;
        int present, buttons;
    };
    const Row rows[] = {{settings::MouseKind::none, 0, 0},
                        {settings::MouseKind::one_button, 1, 1},
                        {settings::MouseKind::two_buttons, 1, 2}};
    for (const Row& r : rows) {
        boot({.mouse = r.kind, .mode = -1});
        // Starts at -1 so that the 0 expected without a mouse must have been written by
        // mouse_detect.
        int buttons = -1;
        EXPECT_EQ(mouse_detect(&buttons), r.present);
        EXPECT_EQ(buttons, r.buttons);
        EXPECT_EQ(mouse_present(), r.present);
        if (!r.present) {
            EXPECT_EQ(mouse_x(), 0);
        }
    }
}

TEST_F(Mouse, ThePointerShowsOnlyWhenEveryHideIsUndone) {
    boot({.mode = 5});
    EXPECT_EQ(mouse_hide_count(), 0);
    EXPECT_TRUE(mouse_driver::pointer_visible());
    mouse_hide();
    // The hides add up: the count is 2 here, 1 after the first show, and 0 after the second, when
    // the pointer returns.
    mouse_hide();
    EXPECT_FALSE(mouse_driver::pointer_visible());
    mouse_show();
    EXPECT_FALSE(mouse_driver::pointer_visible());
    EXPECT_EQ(mouse_hide_count(), 1);
    mouse_show();
    EXPECT_TRUE(mouse_driver::pointer_visible());
    EXPECT_INTERNAL_ERROR(mouse_show(), "mymouse", 334);
}

TEST_F(Mouse, TurningTheMouseOffKeepsThePointerHidden) {
    boot({.mode = 5});
    config.useMouse = 0;
    set_video_mode(9, 2, nullptr);
    EXPECT_EQ(mouse_in_use(), 0);
    EXPECT_FALSE(mouse_driver::pointer_visible());
    // With the mouse in use and the count at 0, this show would be an internal error; with the
    // mouse off it passes.
    mouse_show();
    mouse_hide();
    EXPECT_FALSE(mouse_driver::pointer_visible());
    int count = 5;
    mouse_driver::host_button(0, true);
    mouse_driver::host_button(0, false);
    mouse_presses(0, &count, nullptr, nullptr);
    EXPECT_EQ(count, 0);
    config.useMouse = 1;
    set_video_mode(9, 2, nullptr);
    EXPECT_TRUE(mouse_driver::pointer_visible());
}

TEST_F(Mouse, In320WideModesDriverCoordinatesAreHalved) {
    boot({.mode = 0});
    mouse_driver::host_move_to_pixel(100, 50);
    EXPECT_EQ(mouse_x(), 100);
    EXPECT_EQ(mouse_y(), 50);
    int x = 0, y = 0, buttons = 0;
    mouse_driver::get_position(x, y, buttons);
    // The driver works in 640 columns here, so pixel 100 is driver column 200.
    EXPECT_EQ(x, 200);
    mouse_move_to(10, 20);
    mouse_driver::pointer_pixel(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    mouse_driver::host_move_to_pixel(319, 199);
    mouse_move_to(400, 300);  // limited to the screen
    EXPECT_EQ(mouse_x(), 319);
    EXPECT_EQ(mouse_y(), 199);
    EXPECT_TRUE(mouse_driver::pointer_custom_shape());
    EXPECT_EQ(mouse_driver::pointer_hot_x(), 0);
    EXPECT_EQ(mouse_driver::pointer_hot_y(), -1);
    const std::array<uint16_t, 32>& masks = mouse_driver::pointer_masks();
    // Rows 0 to 15 are the screen mask and 16 to 31 the cursor mask. A pixel takes two bits, so
    // 0x3FC0 lights four pixels and 0x00C0 one.
    EXPECT_EQ(masks[0], 0x0FFF);
    EXPECT_EQ(masks[13], 0xFC0F);
    EXPECT_EQ(masks[16], 0x0000);
    EXPECT_EQ(masks[23], 0x3FC0);
    EXPECT_EQ(masks[28], 0x00C0);
}

TEST_F(Mouse, WideModesKeepTheStandardArrow) {
    boot({.mode = 5});
    mouse_driver::host_move_to_pixel(600, 400);
    EXPECT_EQ(mouse_x(), 600);
    EXPECT_EQ(mouse_y(), 400);
    EXPECT_FALSE(mouse_driver::pointer_custom_shape());
    mouse_limit(100, 100, 200, 150);
    mouse_move_to(500, 10);
    // The right limit is exclusive and the top one inclusive: 500 becomes 199, and 10 becomes 100.
    EXPECT_EQ(mouse_x(), 199);
    EXPECT_EQ(mouse_y(), 100);
}

TEST_F(Mouse, OnHerculesTheModeByteIsSetForTheDriver) {
    boot({.adapter = settings::Adapter::hercules, .mode = 6});
    EXPECT_EQ(bios::video_mode_byte(), 6);
    EXPECT_EQ(bios_video_mode(), -1);
    mouse_driver::host_move_to_pixel(719, 347);
    EXPECT_EQ(mouse_x(), 719);
    EXPECT_EQ(mouse_y(), 347);
}

}  // namespace
