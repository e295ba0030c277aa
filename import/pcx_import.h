// Importing a PCX picture: the file is opened, the video mode that fits the picture is
// started, its palette is taken over when the user wants, the picture is decoded onto
// the screen, and the PCX Menu turns it into a Tessarix with settings of its own.
// The same loader shows the opening pictures carried in the program file.
//
// Layer 7, import/: on the engine, the output formats, the set-up dialogs' general
// operations, the toolkit and below. The shell calls it.
#pragma once

// The main-menu command "Import a PCX File"; returns 1.
int importPcx();

// Starts an import (its own copies of the settings, its buffers) and opens the file: a
// name without extension is tried with ".PCX" first. 0 after message 0 or 1.
int openPcxFile(const char* name);

// Reads and checks the header, switches to the picture's mode, handles the palette and
// shows the picture. The mode in use before is noted in savedDriver and savedMode; on
// failure (after the message) that mode is back and the screen cleared.
int loadPcxPicture(int* savedDriver, int* savedMode);

// Shows the picture again from the start of its data (after a conversion).
int showPcxAgain();

// Ends the import: closes the file and frees the buffers.
void closePcxFile();

// The PCX Menu: 1 when a row was chosen (its index is written to selection), 0 when
// the menu was left with Esc or "Exit", or could not be shown (message 0).
int runPcxMenu(int* selection);

// One conversion of the picture on the screen (format 0 previews), then the picture
// again; the result is that of showPcxAgain.
int makeFromPcx(int format);

// The opening picture of the program file (the Hercules one on a Hercules card), its
// palette applied without asking; `callback` runs with 1 while it is shown, and its
// result is given back. Afterwards the mode in use before is back. 0 when the picture
// could not be shown.
int showEmbeddedPicture(int (*callback)(int withPicture));
