// The script player of the drawing demonstrations. It sits behind get_event: while a
// script step is current, the editor (and every window it opens) receives the script's
// codes instead of the user's, and the user's keys and mouse are ignored.
//
// Layer 8, demo/: on the drawing editor and below. The shell's main menu starts it.
#pragma once

#include "demo/demo_scripts.h"

// Called by the editor as it opens for a demonstration: the mouse is taken away (its
// pointer hidden), the script's first step becomes current, the count of message boxes
// starts at 0 and the demonstration is active.
void demo_start(const DemoScript& script);
// Called by the editor as it closes: when a demonstration is active it ends, the mouse
// comes back as it was and no step is current any more.
void demo_stop();
// The next event for the editor, carrying out the steps that hand over none on the
// way; get_event's idle routine runs during every wait. With no step current it is an
// internal error.
int demo_next_event(void (*idle)());
// 1 while a step is current (not while the user has the help text or the output
// options in hand).
int demo_attached();

// The main menu's "Drawing Demo #1" .. "#3": the editor under that script. Returns 1.
int runDrawingDemo(int number);
