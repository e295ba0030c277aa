// Private to platform/bios: power-on of the keyboard and the printer ports behind int 17h.
#pragma once

namespace bios {

void open_printers();
void close_printers();
void reset_keyboard();

}  // namespace bios
