/*
 * Holds typed keys in a ring: push_key stores at tail, take_key removes at head, and equal indices
 * mean empty. read_key repeats take_key, waiting on the host between tries.
 */
#include <array>

#include "platform/bios/bios.h"
#include "platform/bios/bios_internal.h"
#include "platform/host/host.h"

namespace bios {
namespace {

// The BIOS ring buffer: 16 slots, one always free, so it holds 15 keys.
std::array<Key, keyboard_buffer_size + 1> buffer;
std::size_t head = 0, tail = 0;
uint8_t flags = 0;

std::size_t next(std::size_t i) { return (i + 1) % buffer.size(); }

}  // namespace

bool key_available() {
    host::pump_events();
    return head != tail;
}

bool take_key(Key& out) {
    if (head == tail) return false;
    out = buffer[head];
    head = next(head);
    return true;
}

Key read_key() {
    Key k;
    while (!take_key(k)) host::wait_for_user();
    return k;
}

uint8_t shift_flags() { return flags; }
void set_shift_flags(uint8_t f) { flags = f; }
void flush_keys() { head = tail = 0; }

bool push_key(Key k) {
    // With head 0 and tail 15, next(15) is 0 and the key is refused; storing it would make the
    // full ring look empty.
    if (next(tail) == head) return false;
    buffer[tail] = k;
    tail = next(tail);
    return true;
}

void reset_keyboard() {
    flush_keys();
    flags = 0;
}

}  // namespace bios
