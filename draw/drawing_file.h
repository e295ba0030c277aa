// Drawing files (.QMX): a 31-byte header, one 196-byte record per object from the back
// to the front, and a 16-bit sum of the records' bytes. Coordinates are kept in a fixed
// 640 x 480 space, so a drawing made in one video mode loads in any other.
#pragma once

#include <cstdint>

#include "draw/model/draw_object.h"

constexpr int drawing_header_bytes = 31;
constexpr int drawing_title_chars = 27;  // "Tessarix Workshop drawing r"
constexpr char drawing_format_letter = 'B';
void drawingFileHeader(uint8_t out[drawing_header_bytes]);

// The file record of an object made on a W x H screen: its bytes, zero padded, without
// links and flags, coordinates in the 640 x 480 space.
void encodeDrawingRecord(const DrawObject& object, uint8_t record[drawing_record_bytes], int width, int height);

// Checks a file record and converts it in place for a W x H screen with N colours whose
// drawing area is `area`: 0 when the record does not make sense. A colour the mode does
// not have is changed (and *colourChanged set). A text object's box is recomputed by the
// caller from its string.
int decodeDrawingRecord(uint8_t record[drawing_record_bytes], int width, int height, int colours, const Box& area,
                        bool* colourChanged);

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
