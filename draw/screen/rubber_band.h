// The rubber band: a dashed rectangle that shows where a move or a resize would put the
// selected object. The four one-pixel edges under it are saved while it is shown, so that
// taking it off leaves the picture exact.
#pragma once

#include <cstdint>

#include "draw/model/geometry.h"

// Room for the edges of a band as large as the drawing area: false when memory is short.
bool allocateRubberBand();
void releaseRubberBand();
// Shows the band through the box's corners, each held to the drawing area: solid in
// colour 0, then dashed in the highest colour. Remembers the time.
void drawRubberBand(const Box& box);
// Puts the screen under the band back.
void removeRubberBand();
bool rubberBandShown();
// The box last drawn (held to the area) and when.
Box rubberBandBox();
uint32_t rubberBandTime();
