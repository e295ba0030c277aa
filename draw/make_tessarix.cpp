// Preview and Make: the drawing goes to the stereogram pass with the whole screen. The
// boxes and the fonts make way, and the pool lends the memory it does not use.
#include "core/internal_error.h"
#include "draw/screen/colour_box.h"
#include "draw/screen/cursor.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/screen/markers.h"
#include "draw/model/object_pool.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/selection.h"
#include "draw/screen/text_objects.h"
#include "engine/stereo.h"
#include "video/gfx/graphics.h"
#include "video/pointer.h"
#include "video/video_modes.h"

int makeTessarix(int format) {
    if (objectCount() == 0) {
        showMessageAndRepair(15);
        return 1;
    }
    clearMarkers();
    selectObject(nullptr);
    hideCrosshair();
    eraseBoxes();
    drawFrame(false);
    releaseFonts();
    lendPoolMemory();

    const int w = screen_width(), h = screen_height();
    makeStereogram(0, 0, w, h, 0, editor.map, format, editor.monochrome, editor.fusionDots, editor.scaleToFit,
                   editor.toPrinter, editor.interocular);

    mouse_hide();
    gfx::cleardevice();
    mouse_show();
    takeBackPoolMemory();
    const int result = loadFonts();
    drawBoxes();
    drawFrame(true);
    // Text needs the fonts; the editor closes after this when they are missing.
    if (result) redrawRegion(0, 0, w, h, 1);
    showCrosshair();
    return result;
}
