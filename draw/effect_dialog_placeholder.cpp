// Stands in for the 3D effect window until the drawing dialogs are joined: it is cancelled
// at once, draws nothing and so leaves the screen as it was. The window itself comes with
// the editor's other dialogs and replaces this file.
#include "draw/effect_dialog.h"

int choose_3d_effect(EffectChoice*, int, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    if (x1) *x1 = 0;
    if (y1) *y1 = 0;
    if (x2) *x2 = 0;
    if (y2) *y2 = 0;
    if (savedFlag) *savedFlag = 1;
    return 0;
}
