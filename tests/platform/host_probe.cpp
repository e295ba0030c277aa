// A small program on the virtual PC alone, for the host tests: it shows a 16-colour
// picture, a 4-colour picture with its own pointer shape and the text screen, reading
// one key after each (printed as "key AA SS"). With --read-key-at-exit an exit handler
// reads one more key, as the order form does.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bios/bios.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/platform.h"
#include "platform/vga/vga.h"

namespace {

void read_one_key() {
    bios::Key k = bios::read_key();
    std::printf("key %02X %02X\n", k.ascii, k.scan);
    std::fflush(stdout);
}

void exit_handler() {
    std::printf("probe exit handler\n");
    std::fflush(stdout);
}

void key_at_exit() { read_one_key(); }

void sixteen_colours() {
    vga::set_mode({640, 480, 16, vga::ColorHardware::vga, 0x12});
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) vga::put_pixel(x, y, static_cast<uint8_t>(y < 240 ? x / 40 : (x + y) % 16));
    vga::set_dac(vga::palette_register(5), 10, 40, 20);
    mouse_driver::reset();
    mouse_driver::show_pointer();
}

void four_colours() {
    vga::set_mode({320, 200, 4, vga::ColorHardware::cga4, 4});
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) vga::put_pixel(x, y, static_cast<uint8_t>((x / 16 + y / 20) % 4));
    // An arrow with every pixel two mask bits wide, hot spot one line above.
    constexpr std::array<uint16_t, 32> arrow = {
        0x0FFF, 0x03FF, 0x03FF, 0x00FF, 0x00FF, 0x003F, 0x003F, 0x000F,
        0x000F, 0x000F, 0x003F, 0x003F, 0x000F, 0xFC0F, 0xFC0F, 0xFC0F,
        0x0000, 0x3000, 0x3000, 0x3C00, 0x3C00, 0x3F00, 0x3F00, 0x3FC0,
        0x3FC0, 0x3F00, 0x3F00, 0x3300, 0x00C0, 0x00C0, 0x00C0, 0x0000,
    };
    mouse_driver::reset();
    mouse_driver::set_graphics_pointer(0, -1, arrow);
    mouse_driver::show_pointer();
}

void text_screen() {
    vga::set_text_mode();
    const char text[] = "Text screen of the probe\nsecond line\n";
    vga::text_write(text, std::strlen(text));
}

}  // namespace

int main(int argc, char** argv) {
    platform::start(argc, argv);
    std::atexit(exit_handler);
    if (argc > 1 && std::strcmp(argv[1], "--read-key-at-exit") == 0) std::atexit(key_at_exit);
    sixteen_colours();
    read_one_key();
    four_colours();
    read_one_key();
    text_screen();
    read_one_key();
    return 0;
}
