// Xlib's handling of one harmless error behind SDL's window on X11.
#pragma once

namespace host {

// SDL wakes its waiting event loop with a message sent to the window over a second
// connection to the X server. The server may carry out the window's destruction, asked
// on the first connection, before that message, and Xlib's default handler ends the
// program over the error that comes back. From now on that error is ignored; every
// other X error goes to the handler there was before.
void ignore_wakeups_to_a_closed_window();

}  // namespace host
