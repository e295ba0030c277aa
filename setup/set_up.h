// The General Set Up menu and its dialogs. Output options, Tessarix options and the colour
// map are general operations on the caller's variables: the drawing editor and the PCX
// menu open the same windows on their own copies. Program and printer options work on
// `config` only.
//
// Each dialog reports the screen rectangle it covered (x1, y1, x2, y2: four optional
// pointers) so that a caller that did not save the screen can repaint it; savedFlag is
// handed to window_open / window_close (null: nothing saved).
#pragma once

#include <cstdint>

#include "core/colormap.h"

// The main-menu action "General Set Up"; returns 1.
int generalSetUp();

// With mustSave set and no memory to save the screen under the window: message 0 and
// nothing else. A disk-only format with "Send output to printer" gets message 26 and the
// window stays open.
void outputOptions(int* x1, int* y1, int* x2, int* y2, int* savedFlag, int mustSave, uint16_t& format,
                   uint16_t& toPrinter, uint16_t& scaleToFit);
// 1 when accepted ("Okay"), 0 when cancelled; nothing changes on cancel.
int stereogramOptions(int* x1, int* y1, int* x2, int* y2, int* savedFlag, uint16_t& interocular,
                      uint16_t& monochrome, uint16_t& fusionDots);
int colorMapDialog(ColorMap& map, int* x1, int* y1, int* x2, int* y2, int* savedFlag);
// 1 when the screen under the colour map window, laid out for the current mode, can be
// saved: a caller that must restore its screen asks before opening the dialog.
int colorMapWindowFits();

// The menu's own entries, on `config`. Program options: video mode, mouse and sound; the
// mode is switched only when the mode or the mouse setting changed. Printer options: 0
// after message 21 when the computer has no port (the menu then closes), else 1.
int programOptions();
int printerOptions();
// Saves under notice 0: 0 when saved (the menu closes), 1 after message 12.
int saveAndExit();
