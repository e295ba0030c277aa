/*
 * Defines the demonstration's flag and message count, both 0 at start-up.
 */
#include "core/demo_state.h"

int demoRunning = 0;
int demoMessageCount = 0;
