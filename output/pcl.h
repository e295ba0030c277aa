// HP printers that take PCL raster graphics. The DeskJet and the LaserJet share one open
// operation; the ThinkJet in its HP mode has its own. Both install the same strip, finish
// and error operations: every strip is printed sideways, one raster row per strip column.
#pragma once

#include "platform/dos/dos.h"

// "HP DeskJet" (10) and "HP Laserjet" (11): 150 or 75 dpi, the picture centred on the
// page. 0 after message 0 when the row buffers do not fit (the stream is then closed).
int openPcl(dos::File* stream, int format, int showFusionDots, int scaleToFit);

// "HP ThinkJet (HP Mode)" (12): a top margin of line feeds and a raster 1280 dots wide.
int openThinkJet(dos::File* stream, int format, int showFusionDots, int scaleToFit);
