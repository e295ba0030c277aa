// The two stroked fonts: read from the program file into one block behind the object
// pool, registered with the graphics library, released around every stereogram pass.
#pragma once

// Reads both fonts into one heap block and registers them: 0 when the editor cannot go
// on. Without memory for the block the bitmap font stands in for both. `explain` tells
// the user (with the block still held) when there is no memory or a font did not register.
int readFonts(void (*explain)());
void releaseFonts();
bool fontsLoaded();
const void* fontBlock();
// The graphics library's font number for a face (0 Triplex, 1 Sans-Serif).
int fontNumber(int face);
