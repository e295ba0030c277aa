// Until the General Set Up dialogs are part of the build, the PCX Menu's three dialog
// rows leave the settings as they are (as a dialog left with "Cancel" would). This
// library is linked behind the program's, so the dialogs' own definitions take the
// place of these as soon as they exist; then this file goes.
#include "setup/set_up.h"

void outputOptions(int*, int*, int*, int*, int* savedFlag, int, uint16_t&, uint16_t&, uint16_t&) {
    if (savedFlag) *savedFlag = 1;  // nothing was drawn, so nothing needs repainting
}

int stereogramOptions(int*, int*, int*, int*, int* savedFlag, uint16_t&, uint16_t&, uint16_t&) {
    if (savedFlag) *savedFlag = 1;
    return 0;
}

int colorMapDialog(ColorMap&, int*, int*, int*, int*, int* savedFlag) {
    if (savedFlag) *savedFlag = 1;
    return 0;
}
