// A function of the core layer that calls the toolkit above it, as a mistake would.
#include "ui/messages.h"

void core_function_that_calls_up() { show_message_with_pointer(1); }
