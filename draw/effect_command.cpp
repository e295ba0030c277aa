// F7: the 3D effect of the selected ellipse or polygon, chosen in its window, which opens
// with the values used last.
#include <cstdlib>

#include "core/internal_error.h"
#include "draw/screen/drawing_screen.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"
#include "draw/drawing_dialogs.h"
#include "draw/model/effects_3d.h"
#include "draw/screen/object_drawing.h"
#include "draw/screen/selection.h"

void threeDEffectCommand(DrawObject* o, EffectDialog dialog) {
    if (o->kind() == kind_text) {
        showMessageAndRepair(19);
        return;
    }
    const int count = o->kind() == kind_polygon ? effects_for_polygon : effects_for_ellipse;
    // A Star remembered from a polygon is not in an ellipse's list; its passes are a
    // Pyramid's, which the list offers in its place.
    EffectChoice choice;
    choice.effect = drawSettings.effect < count ? drawSettings.effect : effect_pyramid;
    choice.levels = drawSettings.levels;
    choice.direction = drawSettings.direction;
    choice.intoScreen = drawSettings.intoScreen;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const int confirmed = dialog(&choice, count, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
    if (!confirmed) return;
    const int effect = choice.effect, levels = choice.levels, direction = choice.direction;
    // The window holds its values to these; an object with others could not be saved
    // and loaded again.
    if (effect < effect_none || effect >= count) InternalError("draw", 1296);
    if (effect != effect_none && (levels < 2 || levels > max_levels || direction < 0 || direction > 2))
        InternalError("draw", 1298);
    // The effect is remembered always, the rest only with an effect (the window hands
    // them back only then).
    drawSettings.effect = effect;
    if (effect != effect_none) {
        drawSettings.levels = levels;
        drawSettings.direction = direction;
        drawSettings.intoScreen = choice.intoScreen;
    }

    if (o == selectedObject()) releaseFrame(o);
    editor.modified = 1;
    eraseObject(o, 0);
    o->setField(record::effect, effect);
    if (effect != effect_none) {
        o->setField(record::direction, direction);
        o->setField(record::levels, choice.intoScreen ? -levels : levels);
    } else {
        o->setField(record::levels, 1);
    }
    // The new stack may cover less of the box: what lies behind shows again, and what
    // lies in front is drawn over it.
    redrawRegion(o->left(), o->top(), o->right(), o->bottom(), 1);
    selectObject(o);
}
