// The File Menu's drawing commands: Save Drawing, Save as.., New Drawing, Load Drawing,
// and the question asked before unsaved work is discarded.
#include <cstdio>

#include "draw/drawing_file.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/selection.h"
#include "ui/messages.h"

namespace {

constexpr const char* pattern = "*.QMX";
constexpr const char* extension = ".QMX";

// The rectangle and the saved flag that the message box reports go straight to repairRegion, so
// callers have nothing to repair behind it.
void showAndRepair(int number) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    show_message(number, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
}

void setDrawingPath(const char* path) {
    std::snprintf(editor.drawingPath, sizeof editor.drawingPath, "%s", path);
}

}  // namespace

// An empty drawing counts as done, with message 13 and a result of 1, so 0 means that no name was
// chosen or the write failed.
int saveAsCommand() {
    if (objectCount() == 0) {
        showAndRepair(13);
        return 1;
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const char* chosen = select_file_for_writing(pattern, &x1, &y1, &x2, &y2, &saved, 0, extension);
    repairRegion(x1, y1, x2, y2, saved);
    if (!chosen) return 0;
    // saveDrawing takes its target from editor.drawingPath, so the name is set first and emptied
    // again on failure; the next Save Drawing then asks for a name.
    setDrawingPath(chosen);
    if (!saveDrawing()) {
        editor.drawingPath[0] = 0;
        return 0;
    }
    editor.modified = 0;
    return 1;
}

int saveDrawingCommand() {
    if (editor.drawingPath[0] == 0) return saveAsCommand();
    if (objectCount() == 0) {
        showAndRepair(13);
        return 1;
    }
    if (!editor.modified) {
        showAndRepair(14);
        return 1;
    }
    if (!saveDrawing()) return 0;
    editor.modified = 0;
    return 1;
}

int confirmDiscard() {
    if (objectCount() == 0 || !editor.modified) return 1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const int answer = ask_question(0, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
    // Yes goes on only when the save worked: a failed write or a cancelled file window returns 0
    // and the drawing is kept. An answer that is neither Yes nor No stops as well.
    if (answer == answer_yes) return saveDrawingCommand();
    return answer == answer_no ? 1 : 0;
}

int newDrawing() {
    if (!confirmDiscard()) return 0;
    resetPool();
    forgetSelection();
    clearDrawingArea();
    editor.drawingPath[0] = 0;
    editor.modified = 0;
    return 1;
}

int loadDrawingCommand() {
    // The old drawing is gone before a file is chosen, so leaving the file window without a choice
    // ends with an empty one. After a failed load the window opens again.
    if (!newDrawing()) return 0;
    for (;;) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
        const char* chosen = select_file(pattern, &x1, &y1, &x2, &y2, &saved, 0);
        repairRegion(x1, y1, x2, y2, saved);
        if (!chosen) return 0;
        char name[sizeof editor.drawingPath];
        std::snprintf(name, sizeof name, "%s", chosen);
        char opened[sizeof editor.drawingPath] = {};
        if (loadDrawing(name, opened)) {
            const Box& a = drawingArea();
            redrawRegion(a.left, a.top, a.right, a.bottom, 1);
            setDrawingPath(opened);
            return 1;
        }
    }
}
