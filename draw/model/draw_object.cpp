// The records of new objects, and finding objects by a point of their box.
#include "draw/model/draw_object.h"

#include <cstring>

#include "draw/model/object_pool.h"

// A triangle takes 32 + 4 * 3 = 44 bytes, the text "Hi" 32 + 6 + 2 + 1 = 41, an ellipse without
// vertices 32.
int newObjectSize(const NewObject& shape) {
    if (shape.kind == kind_text) return textRecordSize(static_cast<int>(std::strlen(shape.text)));
    return polygonRecordSize(shape.vertices);
}

// size must come from newObjectSize for the same shape, as the writes below rely on that room.
// Zeroing first gives null links, no flags and effect None.
void writeNewObject(DrawObject* o, int size, const NewObject& shape) {
    std::memset(o->data(), 0, static_cast<std::size_t>(size));
    o->setKind(shape.kind);
    o->setSize(size);
    o->setColour(shape.colour);
    o->setPointCount(shape.vertices);
    const Box& box = shape.box;
    o->setBox(box.left, box.top, box.right, box.bottom);
    // Kept apart from the box as the original proportions, which resizedBox uses for growing and
    // shrinking.
    o->setField(record::width, box.right - box.left);
    o->setField(record::height, box.bottom - box.top);
    o->setField(record::levels, 1);
    // Pixels become tenths: 12 is stored as 120.
    for (int i = 0; i < shape.vertices; ++i) o->setPoint(i, shape.points[2 * i] * 10, shape.points[2 * i + 1] * 10);
    if (shape.kind == kind_text) {
        o->setField(record::textSize, shape.textSize);
        o->setField(record::textWidth, shape.textWidth);
        o->setField(record::font, shape.font);
        std::memcpy(o->data() + record::text, shape.text, std::strlen(shape.text) + 1);
    }
}

int objectCount() {
    int n = 0;
    for (DrawObject* o = firstObject(); o; o = nextObject(o)) ++n;
    return n;
}

// The search does not stop at the first hit: later objects lie further front, so the last match
// wins.
DrawObject* objectAt(int x, int y) {
    DrawObject* found = nullptr;
    for (DrawObject* o = firstObject(); o; o = nextObject(o))
        if (pointInBox(o->box(), x, y)) found = o;
    return found;
}
