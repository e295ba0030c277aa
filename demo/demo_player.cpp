// The script player: waits out each step's delay (none while both Shift keys are held),
// throws away what the user types meanwhile, and carries the step out in the editor.
#include "demo/demo_player.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/demo_state.h"
#include "core/internal_error.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor.h"
#include "draw/screen/grid_box.h"
#include "platform/bios/bios.h"
#include "platform/host/host.h"
#include "ui/help.h"
#include "ui/input.h"
#include "video/pointer.h"
#include "video/video_modes.h"

namespace {

constexpr int glide_ticks = 2;   // between two moves of a glide
constexpr int settle_ticks = 6;  // after the cursor has arrived
constexpr int glide_steps = 3;   // a glide moves at most this many cursor steps at a time
constexpr int help_percent = 70;

// The step carried out next, and the end of the script it belongs to; null while no
// script runs or while the user has a window of the demonstration in hand.
const DemoStep* current = nullptr;
const DemoStep* scriptEnd = nullptr;
bool active = false;
int mouseWasInUse = 0;

// While a step is current get_event asks the player, and message boxes close by
// themselves and are counted; while the user has a window in hand both are the user's.
void attach(const DemoStep* step, const DemoStep* end) {
    current = step;
    scriptEnd = end;
    set_demo_event_source(demo_next_event);
    demoRunning = 1;
}

void suspend() {
    current = nullptr;
    set_demo_event_source(nullptr);
    demoRunning = 0;
}

void takeMouse() {
    if (!mouseWasInUse) return;
    mouse_hide();
    mouse_set_in_use(0);
}

// Presses made while the mouse was away were the user's attempts to act in the
// demonstration: they are forgotten, not delivered late.
void giveMouseBack() {
    if (!mouseWasInUse) return;
    mouse_set_in_use(1);
    int count = 0;
    for (int button : {0, 1}) mouse_presses(button, &count, nullptr, nullptr);
    mouse_show();
}

void discardKeys() {
    while (key_waiting()) read_key();
}

bool bothShiftsHeld() {
    constexpr uint8_t both = bios::left_shift | bios::right_shift;
    return (bios::shift_flags() & both) == both;
}

// Lets `delay` ticks pass (counted in the low 16 bits, as the tick word wraps), with
// the user's keys thrown away and the caller's idle routine running.
void waitTicks(int delay, void (*idle)()) {
    const uint32_t start = read_ticks();
    discardKeys();
    if (bothShiftsHeld()) delay = 0;
    while (static_cast<uint16_t>(tick_difference(read_ticks(), start)) < delay) {
        discardKeys();
        if (idle) idle();
        host::wait_for_time();
    }
}

// Moves the drawing cursor to (x, y) in moves of at most three cursor steps per axis.
// A target the cursor cannot reach (held to the drawing area) ends the glide where the
// cursor stops.
void glideTo(int x, int y, void (*idle)()) {
    const int maxX = glide_steps * cursorStepX(), maxY = glide_steps * cursorStepY();
    for (;;) {
        int cx = 0, cy = 0;
        cursorPosition(&cx, &cy);
        const int dx = std::clamp(x - cx, -maxX, maxX), dy = std::clamp(y - cy, -maxY, maxY);
        if (dx == 0 && dy == 0) break;
        waitTicks(glide_ticks, idle);
        moveCursorBy(dx, dy);
        int nx = 0, ny = 0;
        cursorPosition(&nx, &ny);
        if (nx == cx && ny == cy) break;
    }
    waitTicks(settle_ticks, idle);
}

// The colour box cell of a level: the box lists the levels from the highest down, with
// level 0 in cell N / 2, and a level beyond the mode's range takes the nearest one.
int cellOfLevel(int level) {
    const int n = num_colors(), half = n / 2;
    const int low = (n == 3 ? 0 : 1) - half;
    return half - std::max(low, std::min(level, half));
}

// A window of the demonstration given to the user: no step is current, the cursor is
// off the picture and the mouse is the user's until the window has closed.
template <typename Action>
void withUser(Action window) {
    suspend();
    hideCursor();
    giveMouseBack();
    window();
    takeMouse();
    showCursor();
}

// What each type of step does: true with the event when the step hands one over. Steps
// that hand over none leave `current` at the step that follows them (set before the
// action runs) or attach the script that goes on.
using StepAction = bool (*)(const DemoStep* step, void (*idle)(), int* event);

bool endStep(const DemoStep*, void (*)(), int*) { InternalError("demo", 1215); }

bool keyStep(const DemoStep* step, void (*)(), int* event) {
    *event = step->arg1;
    return true;
}

bool pointStep(const DemoStep* step, void (*idle)(), int* event) {
    glideTo((2 * step->arg1 * screen_width() + 640) / 1280, (2 * step->arg2 * screen_height() + 480) / 960, idle);
    *event = KEY_ENTER;
    return true;
}

bool toolStep(const DemoStep* step, void (*idle)(), int* event) {
    int x = 0, y = 0;
    cellCentre(toolBox(), step->arg1, &x, &y);
    glideTo(x, y, idle);
    *event = KEY_ENTER;
    return true;
}

bool colourStep(const DemoStep* step, void (*)(), int*) {
    chooseColourCell(cellOfLevel(step->arg1));
    return false;
}

bool helpStep(const DemoStep* step, void (*)(), int*) {
    int result = 0;
    const DemoStep* end = scriptEnd;
    withUser([&] {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        show_help(step->arg1, help_percent, &x1, &y1, &x2, &y2, &result);
        repairRegion(x1, y1, x2, y2, 0);
    });
    if (step->type == step_help_or_quit && result == KEY_ESC) {
        const DemoScript quit = quitSequence();
        attach(quit.steps, quit.steps + quit.count);
    } else {
        attach(step + 1, end);
    }
    return false;
}

bool outputOptionsStep(const DemoStep* step, void (*)(), int*) {
    const DemoStep* end = scriptEnd;
    withUser([] { editorOutputOptions(); });
    attach(step + 1, end);
    return false;
}

bool skipIfColoursStep(const DemoStep* step, void (*)(), int*) {
    if (num_colors() == step->arg1) current += step->arg2;
    return false;
}

bool skipUnlessColoursStep(const DemoStep* step, void (*)(), int*) {
    if (num_colors() != step->arg1) current += step->arg2;
    return false;
}

bool waitKeyStep(const DemoStep*, void (*idle)(), int* event) {
    while (!key_waiting()) {
        if (idle) idle();
        host::wait_for_user();
    }
    *event = read_key();
    return true;
}

constexpr std::array<StepAction, 11> step_actions = {
    // indexed by the step's type
    endStep,                // step_end
    keyStep,                // step_key
    pointStep,              // step_point
    helpStep,               // step_help
    waitKeyStep,            // step_wait_key
    colourStep,             // step_colour
    toolStep,               // step_tool
    outputOptionsStep,      // step_output_options
    helpStep,               // step_help_or_quit
    skipIfColoursStep,      // step_skip_if_colours
    skipUnlessColoursStep,  // step_skip_unless_colours
};
static_assert(step_actions.size() == step_skip_unless_colours + 1);

bool carryOut(const DemoStep* step, void (*idle)(), int* event) {
    if (step->type < 0 || static_cast<std::size_t>(step->type) >= step_actions.size()) InternalError("demo", 1210);
    current = step + 1;
    return step_actions[static_cast<std::size_t>(step->type)](step, idle, event);
}

}  // namespace

void demo_start(const DemoScript& script) {
    mouseWasInUse = mouse_in_use();
    takeMouse();
    attach(script.steps, script.steps + script.count);
    demoMessageCount = 0;
    active = true;
}

void demo_stop() {
    if (!active) return;
    active = false;
    suspend();
    giveMouseBack();
    scriptEnd = nullptr;
}

int demo_next_event(void (*idle)()) {
    if (!current) InternalError("demo", 1165);
    for (;;) {
        // A skip past the last step, or a script without its end, runs past the end.
        if (current < scriptEnd) waitTicks(current->delay, idle);
        if (current >= scriptEnd) InternalError("demo", 1215);
        int event = 0;
        if (carryOut(current, idle, &event)) return event;
    }
}

int demo_attached() { return current ? 1 : 0; }

namespace {

void startScript(int number) {
    const DemoScript script = drawingDemoScript(number);
    // Without a script the editor finds none attached and ends the program.
    if (script.steps) demo_start(script);
}

}  // namespace

int runDrawingDemo(int number) {
    EditorDemoHooks hooks;
    hooks.start = startScript;
    hooks.stop = demo_stop;
    hooks.attached = demo_attached;
    setEditorDemoHooks(hooks);
    return runEditor(number);
}
