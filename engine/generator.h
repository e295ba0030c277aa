// The scanline generator: turns a strip of levels into a strip of random dots, each
// copied from one strip to the left and moved sideways by its level.
#pragma once

#include <cstdint>

#include "core/colormap.h"

// Bit 7 of a dot byte: the dot was already copied into a later position.
constexpr uint8_t link_mark = 0x80;

// Running position in the fresh-dot pool (the strip two to the left); it carries over
// from strip to strip and from one conversion to the next for the whole run.
extern uint16_t freshDotIndex;

// width × height random dot values 0..15; the sequence follows from the C library's
// random seed (srand), so the same seed gives the same strip.
void fillRandomStrip(uint8_t* strip, unsigned width, unsigned height);

// `current` holds signed levels on entry and dots on exit; `previous` and `older` are
// the two finished strips to its left (their link marks are updated). All three are
// width × height bytes, width at most 80. Returns 0 when every level lay inside the
// bound (width >> quantumShift) - 1, else -1; an out-of-range pixel is generated as
// if its level were 0.
int generateStrip(uint8_t* older, uint8_t* previous, uint8_t* current, unsigned width,
                  unsigned height, const ColorMap& map);
