// HP-GL pen plotters, one pen or four: every picture column is drawn upright as vertical
// pen strokes, one per run of inked pixels, in a serpentine order.
#pragma once

#include "platform/dos/dos.h"

// "Plotter (HPGL) 1 Color" (19) and "Plotter (HPGL) 4 Color" (20). Always 1.
int openHpgl(dos::File* stream, int format, int showFusionDots, int scaleToFit);
