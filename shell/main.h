// The program's entry on the virtual PC and its outermost loop.
//
// Layer 9, shell/, the top (above demo/): start-up, the main menu, the hooks, the About
// box, the order form and the exit handler. Nothing includes it.
#pragma once

#include <cstdint>

// The DOS program's main: start-up checks, the opening, the main menu until Quit.
int programMain(int argc, char** argv);

void parseSwitches(int argc, char** argv);
int floppyNotice();
void exitHandler();
void orderForm();

extern int orderFormWanted;
extern uint8_t savedBreakFlag;
