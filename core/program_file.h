// The program file: the resource block behind the code, found from the end of the file,
// and the four-byte length trailer that guards it.
#pragma once

#include <cstdint>

#include "resource_layout.h"  // generated at build time: where each resource lies

int checkProgramFile(const char* argv0);
int readHelpTable();

extern uint16_t helpSize[13];
extern int32_t helpOffset[13];

// Reads `size` bytes at `offset` from the end of the program file (a negative number),
// opening and closing the file for this one read. Returns 1 when all bytes were read.
int readResource(int32_t offset, void* buffer, uint32_t size);
