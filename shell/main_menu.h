// The main menu and its action table, and the memory check run before every action.
#pragma once

int runMainMenu(int* selection);
int runMainLoop();  // until Quit; returns the program's exit code
int checkMemory();
int isLastHeapBlock(const void* block);
int showAbout();

// The rows of the menu, for tests and the demonstrations.
constexpr int main_menu_rows = 12;
const char* mainMenuLabel(int row);
extern int menuSelection;
