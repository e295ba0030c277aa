// The busy clock under the tool box, stepped while slow drawing goes on.
#pragma once

void showBusy();
void hideBusy();
// The drawing code's tick after every pass and every object: steps the clock when it is
// shown and 4 ticks have passed, then makes `colour` the drawing colour again.
void busyTick(int colour);
int busyHandPosition();

