// The records of drawing files (.QMX): a 31-byte header, one 196-byte record per object
// from the back to the front, and a 16-bit sum of the records' bytes. Coordinates are
// kept in a fixed 640 x 480 space, so a drawing made in one video mode loads in any other.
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
// not have is changed (and *colourChanged set). A text object's box is recomputed
// afterwards (fitTextRecord).
int decodeDrawingRecord(uint8_t record[drawing_record_bytes], int width, int height, int colours, const Box& area,
                        bool* colourChanged);

// A text object read from a file: its box recomputed from its string, held inside the
// drawing area and at least one pixel wide and high.
void fitTextRecord(DrawObject* object, const Box& area);
// The record's size field.
int drawingRecordSize(const uint8_t record[drawing_record_bytes]);
// The file's 16-bit sum with one more record's bytes.
uint16_t addToRecordSum(uint16_t sum, const uint8_t record[drawing_record_bytes]);
