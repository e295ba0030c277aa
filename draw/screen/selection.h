// The selected object and its dotted frame. The four one-pixel edges under the frame are
// saved when it is drawn, so that taking it off needs no redraw.
#pragma once

struct DrawObject;

DrawObject* selectedObject();
// Selects the object (null: none); the old selection's frame is taken off first. The
// current tool's cell blinks while an object is selected.
void selectObject(DrawObject* object);
// Takes the frame off the selected object (which must be this one): 1 when its edges
// were saved and are back (the object is then deselected), 0 when it stays selected.
int releaseFrame(DrawObject* object);
// The frame on the object's box: solid colour 0, then dotted in the highest colour.
void drawSelectionFrame(const DrawObject* object);
// Forgets the selection without touching the screen (the drawing was cleared).
void forgetSelection();
