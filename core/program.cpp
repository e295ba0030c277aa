/*
 * Defines the start-up defaults; programDir holds 80 characters plus the zero.
 */
#include "core/program.h"

const char* programPath = "QMX_DEMO.EXE";
char programDir[81] = "";
int forcedAdapter = 0;
int noMouse = 0;
