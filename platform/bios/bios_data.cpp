#include <iterator>

#include "platform/bios/bios.h"
#include "platform/bios/bios_internal.h"
#include "platform/host/host.h"
#include "platform/serial/serial.h"
#include "platform/settings.h"
#include "platform/vga/vga.h"

namespace bios {
namespace {

constexpr uint16_t lpt_base[3] = {0x378, 0x278, 0x3BC};
static_assert(std::size(lpt_base) == 3);

// The mode byte as the BIOS wrote it at the last mode switch, unless a program has
// written its own value since (as the program does before the mouse reset on Hercules).
uint8_t written_mode = 3;
uint32_t written_at_switch = 0;  // vga::mode_switches() when it was written

uint8_t mode_of(const vga::Geometry& g) {
    if (g.bios_mode >= 0) return static_cast<uint8_t>(g.bios_mode);
    return 7;  // Hercules graphics is unknown to the BIOS: it still holds monochrome text
}

}  // namespace

void start() {
    reset_keyboard();
    written_at_switch = vga::mode_switches();
    written_mode = mode_of(vga::geometry());
    open_printers();
}

void stop() { close_printers(); }

uint32_t ticks() { return host::read_tick_count(); }

uint16_t equipment_word() {
    const auto& s = settings::get();
    int drives = s.drives[1] ? 2 : 1;
    int coms = 0, lpts = 0;
    for (const auto& c : s.com) coms += c ? 1 : 0;
    for (const auto& l : s.lpt) lpts += l ? 1 : 0;
    bool mono = s.adapter == settings::Adapter::hercules || s.adapter == settings::Adapter::egamono;
    uint16_t w = 0x0001;                              // diskette drives present
    w |= static_cast<uint16_t>((mono ? 3 : 2) << 4);  // initial video: 80 x 25 monochrome or colour
    w |= static_cast<uint16_t>((drives - 1) << 6);
    w |= static_cast<uint16_t>(coms << 9);
    w |= static_cast<uint16_t>(lpts << 14);
    return w;
}

uint16_t lpt_address(int printer) {
    if (printer < 0 || printer > 2 || !settings::get().lpt[static_cast<std::size_t>(printer)]) return 0;
    return lpt_base[printer];
}

uint16_t com_address(int com) {
    if (com < 0 || com > 3 || !settings::get().com[static_cast<std::size_t>(com)]) return 0;
    return serial::com_base[com];
}

uint16_t port_address(int word) {
    if (word >= 0 && word < 4) return com_address(word);
    if (word >= 4 && word < 7) return lpt_address(word - 4);
    return 0;
}

uint8_t video_mode_byte() {
    if (written_at_switch != vga::mode_switches()) {
        written_at_switch = vga::mode_switches();
        written_mode = mode_of(vga::geometry());
    }
    return written_mode;
}

void set_video_mode_byte(uint8_t mode) {
    written_at_switch = vga::mode_switches();
    written_mode = mode;
}

void set_cursor_position(int /*page*/, int row, int column) {
    if (!vga::in_graphics()) vga::text_set_cursor(row, column);
}

}  // namespace bios
