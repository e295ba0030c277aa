// The Epson-family dot-matrix driver: 9-pin Epson, IBM, Star and ThinkJet (alternate
// mode) printers and the 24-pin Epson LQ, in black or in four colour passes. Each strip
// is printed sideways in bit-image graphics, the head running up the picture's columns.
#pragma once

#include "platform/dos/dos.h"

// The open operation of the formats "Epson EX" to "Epson RX", "HP ThinkJet (Alt Mode)",
// the three IBM rows and "Star NX". Always 1: the driver needs no buffers.
int openEpson(dos::File* stream, int format, int showFusionDots, int scaleToFit);
