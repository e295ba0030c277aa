// The set-up windows the File Menu and F9 open are built on the set-up branch. Until it
// joins this one, these keep the editor's copies as they are and report that nothing
// needs repainting. Remove this file when setup/ defines them (the link then reports the
// twice-defined names).
#include "setup/set_up.h"

namespace {

void nothingCovered(int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    if (x1) *x1 = 0;
    if (y1) *y1 = 0;
    if (x2) *x2 = 0;
    if (y2) *y2 = 0;
    if (savedFlag) *savedFlag = 1;
}

}  // namespace

void outputOptions(int* x1, int* y1, int* x2, int* y2, int* savedFlag, int, uint16_t&, uint16_t&, uint16_t&) {
    nothingCovered(x1, y1, x2, y2, savedFlag);
}

int stereogramOptions(int* x1, int* y1, int* x2, int* y2, int* savedFlag, uint16_t&, uint16_t&, uint16_t&) {
    nothingCovered(x1, y1, x2, y2, savedFlag);
    return 0;
}

int colorMapDialog(ColorMap&, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    nothingCovered(x1, y1, x2, y2, savedFlag);
    return 0;
}
