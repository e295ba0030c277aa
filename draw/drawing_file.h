// Saving and loading drawing files (.QMX, draw/model/drawing_record.h), and the File
// Menu's commands on the drawing.
#pragma once

#include "draw/model/drawing_record.h"

// Writes the drawing to editor.drawingPath: 1, or 0 after message 3 or 2.
int saveDrawing();
// Empties the drawing and reads the file (NAME.QMX first when NAME has no extension):
// 1, or 0 after a message with an empty drawing. `opened` (81 bytes, may be null)
// receives the name of the file that was read, so that saving writes to that file.
int loadDrawing(const char* name, char* opened = nullptr);

// The File Menu's commands on the drawing.
int saveDrawingCommand();  // 0 when a save was tried and failed (or no name was chosen)
int saveAsCommand();
int newDrawing();          // 1 when the drawing was started afresh
int loadDrawingCommand();
// Before the drawing is discarded: "Save Current Drawing?" when it has unsaved changes.
// 1 to go on, 0 to stop.
int confirmDiscard();
