/*
 * Puts an X error handler in front of the present one, which still gets what this one doesn't
 * swallow.
 */
#include "platform/host/sdl/sdl_xlib_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/host/sdl/sdl_library.h"

namespace host {
namespace {

XErrorHandler previous_handler = nullptr;

int handle_x_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void ignore_wakeups_to_a_closed_window() {
    const auto set_handler =
        reinterpret_cast<decltype(&::XSetErrorHandler)>(sdl_library::x11_function("XSetErrorHandler"));
    if (!set_handler) return;
    const XErrorHandler before = set_handler(handle_x_error);
    // On a second call the earlier handler is this one; storing it would make handle_x_error call
    // itself without end.
    if (before != handle_x_error) previous_handler = before;
}

}  // namespace host
