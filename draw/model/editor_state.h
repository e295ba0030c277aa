// What the drawing editor keeps while it is open, and the drawing settings that last
// for the whole run.
#pragma once

#include <cstdint>

#include "core/colormap.h"
#include "core/config.h"

struct DrawObject;

// Tool box cells. The last two are commands, never the current tool.
constexpr int tool_ellipse = 0, tool_rectangle = 1, tool_polygon = 2, tool_freehand = 3, tool_text = 4,
              tool_line = 5, tool_select = 6, cell_commands = 7, cell_file_menu = 8;

struct EditorState : OutputCopy {
    int demoNumber = 0;  // 1..3 while a scripted demonstration drives the editor
    int currentTool = tool_ellipse;
    DrawObject* selected = nullptr;
    int modified = 0;
    char drawingPath[81] = {};
    int makeOnExit = 0;
    int fileMenuChoice = 0;  // the File Menu item chosen last
    // The editor's own map (and, from OutputCopy, output settings); its windows change
    // these, never config.
    ColorMap map;
};
extern EditorState editor;

// The values last used in the 3D effect and polygon windows, set afresh at every
// opening of the editor.
struct RememberedWindowValues {
    int effect = 2, levels = 10, direction = 2, intoScreen = 0;
    int polygonSides = 3, polygonAngle = 0;
};

struct DrawSettings : RememberedWindowValues {
    int textSize = 7;   // index into the text size table
    int textWidth = 1;  // Normal
    int font = 0;       // Triplex
    int lineWidth = 1;  // Normal
};
extern DrawSettings drawSettings;
void resetRememberedWindowValues();

// The line being typed with the Text tool; a new text object takes its string from here.
extern char textEntryBuffer[100];

// The line tool's widths in the 1280 x 960 reference: Thin, Normal, Thick, Extra Thick.
int lineWidthValue(int index);
