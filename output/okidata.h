// The Okidata driver: the printer's own 7-pin graphics mode, in which 03h is the escape
// byte and is doubled in the data. Lines of 7 strip columns are gathered in a buffer
// (a line may span two strips) and sent as one block.
#pragma once

#include "platform/dos/dos.h"

// The open operation of the format "Okidata". 0 (after message 0) when the line buffer
// cannot be had.
int openOkidata(dos::File* stream, int format, int showFusionDots, int scaleToFit);
