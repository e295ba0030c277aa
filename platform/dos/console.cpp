// Standard output (handle 1): plain bytes for terminals and tests, mirrored on the
// text screen while no graphics mode is set.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/vga/vga.h"

namespace dos {

void write_stdout(const char* bytes, std::size_t n) {
    if (!bytes || n == 0) return;
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(STDOUT_FILENO, bytes + done, n - done);
        if (w > 0) done += static_cast<std::size_t>(w);
        else if (w < 0 && errno == EINTR) continue;
        else break;  // nobody reads our output any more; the screen still shows it
    }
    if (!vga::in_graphics()) vga::text_write(bytes, n);
}

void print(const char* text) {
    if (text) write_stdout(text, std::strlen(text));
}

}  // namespace dos
