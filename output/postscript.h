// The PostScript driver of formats 21 "PostScript" (one bit a dot, black ink) and 22
// "PostScript (color)" (four one-bit components a dot: cyan, magenta, yellow, black):
// a one-page program whose image data are the strips' columns in hexadecimal text.
#pragma once

#include "platform/dos/dos.h"

// The open operation of both rows of the format table.
int openPostScript(dos::File* stream, int format, int showFusionDots, int scaleToFit);
