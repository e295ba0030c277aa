// The scripts of the three drawing demonstrations: what the script player hands the
// editor, step by step, in place of the user's keys and pointer.
#pragma once

#include <cstdint>

// What a step does (its first word).
enum : int16_t {
    step_end = 0,                   // never reached: every script leaves the editor before it
    step_key = 1,                   // argument 1 is the event code handed to the editor
    step_point = 2,                 // the cursor glides to (argument 1, argument 2) of 640 x 480, then Enter
    step_help = 3,                  // help text argument 1
    step_wait_key = 4,              // the user's next key is handed to the editor
    step_colour = 5,                // the colour box cell of level argument 1 is chosen
    step_tool = 6,                  // the cursor glides to tool box cell argument 1, then Enter
    step_output_options = 7,        // the user sets the output options
    step_help_or_quit = 8,          // help text argument 1; Esc there runs the quit sequence
    step_skip_if_colours = 9,       // with argument 1 colours, the next argument 2 steps are skipped
    step_skip_unless_colours = 10,  // without argument 1 colours, likewise
};

// Four signed words: type, delay in ticks before the step, two arguments.
struct DemoStep {
    int16_t type;
    int16_t delay;
    int16_t arg1;
    int16_t arg2;
};

struct DemoScript {
    const DemoStep* steps;
    int count;
};

// The script of drawing demonstration 1, 2 or 3; {nullptr, 0} for any other number.
DemoScript drawingDemoScript(int number);
// Esc, PgDn, Enter in the editor: its File Menu's last item, "Exit - No Tessarix".
DemoScript quitSequence();
