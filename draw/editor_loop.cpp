// The editor: opening with its allocations in order, the loop that reads one input code
// at a time and dispatches it, the click action, and closing.
#include "draw/screen/blink.h"
#include "draw/screen/colour_box.h"
#include "draw/editor.h"

#include <cstdlib>

#include "core/config.h"
#include "core/demo_state.h"
#include "draw/screen/cursor.h"
#include "draw/drawing_file.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/frame_moves.h"
#include "draw/screen/markers.h"
#include "draw/object_edits.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/selection.h"
#include "draw/shapes.h"
#include "draw/screen/text_objects.h"
#include "engine/stereo.h"
#include "platform/bios/bios.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

EditorDemoHooks demoHooks;

// What the opening took, so that closing gives back exactly that.
struct Allocated {
    // Each flag is set by its step of openEditorScreen; closeEditorScreen tests them and then
    // clears them all, so a second call finds nothing to release.
    bool markers = false, cursor = false, boxes = false, pool = false, fonts = false;
};
Allocated allocated;

bool running = true;
bool demoAttachedByUs = false;

void clearScreen() {
    mouse_hide();
    gfx::cleardevice();
    mouse_show();
}

// Does nothing for the user (demo 0). A demonstration without an `attached` hook, or whose hook
// returns 0, ends the whole program.
void checkDemoAttached() {
    if (editor.demoNumber > 0 && !(demoHooks.attached && demoHooks.attached())) std::exit(1);
}

// The editor's copies of the map and the output settings.
void takeSettings(int demo) {
    // Only the OutputCopy part of the editor's state is assigned. A demonstration then overrides
    // the format and the printer, so this has to come first.
    static_cast<OutputCopy&>(editor) = outputCopyOf(config);
    if (demo > 0) {
        // A demonstration starts from the default map, the first format and the printer.
        setDefaultColorMap(editor.map, num_colors());
        editor.outputFormat = 0;
        editor.toPrinter = 1;
    } else {
        editor.map = config.colorMap;
    }
}

}  // namespace

// Allocations in their order, stopping at the first failure.
bool openEditorScreen() {
    // The layout is set before drawingArea is asked for the mouse limits. From here each step
    // records its success in its flag; a failure returns at once and leaves the release to
    // closeEditorScreen.
    setDrawingLayout(screen_width(), screen_height(), num_colors());
    if (!(allocated.markers = allocateMarkers())) return showMessageAndRepair(0), false;
    if (!(allocated.cursor = allocateCursor())) return showMessageAndRepair(0), false;
    const Box& a = drawingArea();
    if (cursorUsesMouse()) {
        mouse_limit(0, a.top, a.right, a.bottom);
        setCursor(screen_width() / 2, screen_height() / 2);
    } else {
        showCrosshair();
    }
    if (!(allocated.boxes = allocateBoxes())) return showMessageAndRepair(0), false;
    sortColourBox();
    drawBoxes();
    drawFrame(true);
    if (!(allocated.pool = createPool())) return showMessageAndRepair(0), false;
    allocated.fonts = true;
    if (!loadFonts()) return allocated.fonts = false;
    return true;
}

// Gives back in the reverse of the opening order and only what the flags name, so it also serves
// after an opening that stopped halfway, and runEditor may call it twice.
void closeEditorScreen() {
    if (allocated.fonts) releaseFonts();
    if (allocated.pool) releasePool();
    if (allocated.boxes) {
        eraseBoxes();
        drawFrame(false);
        releaseBoxes();
    }
    if (allocated.cursor) {
        hideCrosshair();
        releaseCursor();
        if (cursorUsesMouse()) mouse_limit(0, 0, screen_width(), screen_height());
    }
    if (allocated.markers) releaseMarkers();
    allocated = Allocated{};
    if (demoAttachedByUs && demoHooks.stop) demoHooks.stop();
    demoAttachedByUs = false;
}

namespace {

// Enter, a click, or a character typed with the Text tool: decided by where the cursor
// is. Returns the code to handle next, or 0.
int toolAction(int code, int x, int y) {
    switch (editor.currentTool) {
    case tool_ellipse:
        addMarker(x, y, 1, 0);
        if (markerCount() == 2) createObject(kind_ellipse, 1);
        return 0;
    case tool_rectangle:
    case tool_polygon:
    case tool_line:
        addMarker(x, y, 1, 0);
        if (markerCount() < 2) return 0;
        if (editor.currentTool == tool_rectangle) makeRectangle();
        else if (editor.currentTool == tool_polygon) makeRegularPolygon();
        else makeThickLine();
        return 0;
    case tool_freehand:
        freehandPoint(x, y);
        return 0;
    case tool_select:
        selectObject(objectAt(x, y));
        return 0;
    default:
        // The text entry, with `code` as its first character when it is one.
        return textEntry(code);
    }
}

int clickAction(int code) {
    int cell = 0;
    const int where = whereIsCursor(&cell);
    if (where == cursor_in_area) {
        int x = 0, y = 0;
        cursorPosition(&x, &y);
        return toolAction(code, x, y);
    }
    if (where == cursor_on_tool) {
        clearMarkers();
        if (cell == cell_file_menu) {
            running = fileMenuCommand() != 0;
            return 0;
        }
        if (cell == cell_commands) return commandsWindowCommand();
        selectObject(nullptr);
        editor.currentTool = cell;
        selectCell(toolBox(), cell);
        return 0;
    }
    if (where == cursor_on_colour) {
        chooseColourCell(cell);
        return 0;
    }
    clearMarkers();
    return 0;
}

bool isFunctionKey(int code) { return (code >= KEY_F1 && code <= KEY_F10) || code == EV_RIGHT_CLICK; }

// A pass handles one code: the one the previous command left in `pending`, or the next event when
// that is 0. So a key that ends the text entry or closes the Commands window is carried out
// without being pressed again.
void editorLoop() {
    running = true;
    editor.makeOnExit = 0;
    int pending = 0;
    while (running) {
        int code = pending ? pending : readEditorKey(1, editorIdle);
        pending = 0;
        if (code == EV_DOUBLE_CLICK) code = EV_CLICK;
        checkDemoAttached();
        if (isFunctionKey(code)) {
            pending = functionKeyCommand(code);
        } else if (moveCursorByKey(code)) {
        } else if (code == KEY_ENTER || code == EV_CLICK) {
            pending = clickAction(code);
        } else if (code == KEY_ESC) {
            running = fileMenuCommand() != 0;
        } else if (code == '+' || code == '=' || code == '-') {
            if (selectedObject()) pending = resizeWithFrame(selectedObject(), code);
        } else if (code >= 32 && code <= 255 && editor.currentTool == tool_text &&
                   whereIsCursor(nullptr) == cursor_in_area) {
            // Only characters come here: F1, for example, is 256+59 = 315 and has gone to
            // functionKeyCommand. clickAction passes the character on to textEntry, where 32 to
            // 127 becomes the first letter and a higher one only starts the entry.
            pending = clickAction(code);
        }
        // In a demonstration, a demoMessageCount above 0 ends the loop after the current command.
        if (editor.demoNumber > 0 && demoMessageCount > 0) running = false;
    }
    clearMarkers();
    selectObject(nullptr);
}

}  // namespace

void setEditorDemoHooks(const EditorDemoHooks& hooks) { demoHooks = hooks; }

// The Shift state is read after the event has arrived, not stored with it. With Shift held, KEY_UP
// and '8' both become 512; without Shift, or with shiftMapping 0, the code passes through
// unchanged.
int readEditorKey(int shiftMapping, void (*idle)()) {
    const int code = get_event(idle);
    if (!shiftMapping || !(bios::shift_flags() & (bios::left_shift | bios::right_shift))) return code;
    switch (code) {
    case KEY_UP:
    case '8':
        return key_shift_up;
    case KEY_DOWN:
    case '2':
        return key_shift_down;
    case KEY_LEFT:
    case '4':
        return key_shift_left;
    case KEY_RIGHT:
    case '6':
        return key_shift_right;
    default:
        return code;
    }
}

void chooseColourCell(int cell) {
    selectCell(colourBox(), cell);
    if (selectedObject()) recolourObject(selectedObject(), cell);
    else clearMarkers();
}

int runEditor(int demo) {
    clearScreen();
    // The state is reset before the demo number and the settings are stored, or they would be
    // lost. The start hook in turn has to run before checkDemoAttached, which ends the program
    // when no script is attached.
    editor = EditorState{};
    editor.demoNumber = demo;
    resetRememberedWindowValues();
    takeSettings(demo);
    if (demo > 0 && demoHooks.start) {
        demoHooks.start(demo);
        demoAttachedByUs = true;
    }
    checkDemoAttached();
    if (openEditorScreen()) {
        newDrawing();
        editorLoop();
        if (editor.makeOnExit) {
            // The editor's screen and allocations are given back before the stereogram pass
            // starts. Closing does not reset `editor`, so the settings handed over below still
            // hold.
            closeEditorScreen();
            makeStereogram(0, 0, screen_width(), screen_height(), 0, editor.map, editor.outputFormat, editor.monochrome,
                           editor.fusionDots, editor.scaleToFit, editor.toPrinter, editor.interocular);
        }
    }
    // After the branch above this finds the flags cleared and releases nothing; otherwise it is
    // the actual closing, also after a failed opening.
    closeEditorScreen();
    clearScreen();
    editor.demoNumber = 0;
    return 1;
}
