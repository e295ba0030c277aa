// The drawing file's header and records, converted between the screen's coordinates and
// the file's 640 x 480 space, and checked before a record is taken.
#include "draw/model/drawing_record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "draw/model/text_shapes.h"

namespace {

constexpr char title[] = "Tessarix Workshop drawing r";
static_assert(sizeof title - 1 == drawing_title_chars);

// Screen to file space and back, per axis (file space 640 x 480).
int toFileX(int v, int w) { return (v * 1280 + w) / (2 * w); }
// Adding half the divisor before dividing rounds to the nearest unit: with h = 600, v = 1 gives
// (960 + 600) / 1200 = 1, where plain division would give 0.
int toFileY(int v, int h) { return (v * 960 + h) / (2 * h); }
int fromFileX(int v, int w) { return (2 * w * v + 640) / 1280; }
int fromFileY(int v, int h) { return (2 * h * v + 480) / 960; }

DrawObject* recordObject(uint8_t* record) { return reinterpret_cast<DrawObject*>(record); }

// Makes an empty side of a box one pixel wide again, inside the drawing area.
void widen(DrawObject* o, int lowField, int highField, int areaHigh) {
    // Two edges of a file box can round to the same pixel: on a screen 320 wide, 101 and 102 both
    // become 51, and the box is then made 51 to 52.
    if (o->field(lowField) != o->field(highField)) return;
    // At the area's far border there is no room outward, so the low edge steps back instead.
    if (o->field(highField) < areaHigh) o->setField(highField, o->field(highField) + 1);
    else o->setField(lowField, o->field(lowField) - 1);
}

bool recordMakesSense(const DrawObject* o) {
    const int n = o->pointCount(), kind = o->kind(), size = o->size();
    if (n > max_polygon_points || kind > kind_text || size > drawing_record_bytes) return false;
    if (o->effect() < effect_none || o->effect() > effect_star) return false;
    // A count of 0 would give no passes and a division by zero in the effect transforms; a
    // negative count is valid and lowers the colour pass by pass.
    if (o->levels() == 0 || std::abs(o->levels()) > max_levels) return false;
    if (o->direction() < 0 || o->direction() > 2) return false;
    // The editor never makes an inverted box or one without proportions.
    if (o->left() > o->right() || o->top() > o->bottom() || o->width() < 1 || o->height() < 1) return false;
    switch (kind) {
    case kind_polygon:
        // Every polygon the editor makes has at least three vertices.
        return n >= 3 && size == polygonRecordSize(n);
    case kind_ellipse:
        return n == 0 && size == object_header_bytes && o->effect() != effect_star;
    default: {
        if (n != 0) return false;
        const char* text = o->text();
        // The search is bounded, so a string without its terminating zero is refused, not read on
        // past the longest text.
        const void* end = std::memchr(text, 0, max_text_chars + 1);
        if (!end) return false;
        const int length = static_cast<int>(static_cast<const char*>(end) - text);
        return length > 0 && o->textSize() >= 0 && o->textSize() < text_sizes && o->textWidth() >= 0 &&
               o->textWidth() <= 3 && o->font() >= 0 && o->font() <= 1 && size == textRecordSize(length);
    }
    }
}

}  // namespace

void drawingFileHeader(uint8_t out[drawing_header_bytes]) {
    // The title's terminating zero is not copied; the format letter takes its place at byte 27.
    std::memcpy(out, title, drawing_title_chars);
    out[27] = static_cast<uint8_t>(drawing_format_letter);
    out[28] = 0x0D;
    out[29] = 0x0A;
    out[30] = 0x1A;
}

void encodeDrawingRecord(const DrawObject& object, uint8_t record[drawing_record_bytes], int w, int h) {
    // The bytes after the object's own size must be zero, since the file's sum covers the whole
    // record.
    std::memset(record, 0, drawing_record_bytes);
    std::memcpy(record, object.data(), static_cast<std::size_t>(object.size()));
    DrawObject* r = recordObject(record);
    // Links are places in the running pool and mean nothing in a file.
    r->setPrevLink(0);
    r->setNextLink(0);
    r->setFlags(0);
    for (int field : {record::left, record::right, record::width}) r->setField(field, toFileX(r->field(field), w));
    for (int field : {record::top, record::bottom, record::height}) r->setField(field, toFileY(r->field(field), h));
    if (r->kind() != kind_polygon) return;
    // Vertices are in tenths of a unit, and the same scale serves them. They round separately from
    // the box, so they are held to ten times its converted edges.
    for (int i = 0; i < r->pointCount(); ++i)
        r->setPoint(i, std::clamp(toFileX(r->pointX(i), w), 10 * r->left(), 10 * r->right()),
                    std::clamp(toFileY(r->pointY(i), h), 10 * r->top(), 10 * r->bottom()));
}

// A refused record is left unchanged. *colourChanged is set but not cleared here, so the caller
// starts it at false and can share it over many records.
int decodeDrawingRecord(uint8_t record[drawing_record_bytes], int w, int h, int colours, const Box& area,
                        bool* colourChanged) {
    DrawObject* o = recordObject(record);
    if (!recordMakesSense(o)) return 0;
    if (o->colour() >= colours) {
        // Maps onto 1 .. colours - 1, so the result is not 0: with 16 colours, 20 gives 20 % 15 +
        // 1 = 6. This needs at least two colours.
        o->setColour(o->colour() % (colours - 1) + 1);
        *colourChanged = true;
    }
    o->setBox(std::clamp(fromFileX(o->left(), w), area.left, area.right),
              std::clamp(fromFileY(o->top(), h), area.top, area.bottom),
              std::clamp(fromFileX(o->right(), w), area.left, area.right),
              std::clamp(fromFileY(o->bottom(), h), area.top, area.bottom));
    o->setField(record::width, fromFileX(o->width(), w));
    o->setField(record::height, fromFileY(o->height(), h));
    // Has to come before the vertices, which are clamped to the final box.
    widen(o, record::left, record::right, area.right);
    widen(o, record::top, record::bottom, area.bottom);
    o->setFlags(0);
    if (o->kind() == kind_polygon)
        for (int i = 0; i < o->pointCount(); ++i)
            o->setPoint(i, std::clamp(fromFileX(o->pointX(i), w), 10 * o->left(), 10 * o->right()),
                        std::clamp(fromFileY(o->pointY(i), h), 10 * o->top(), 10 * o->bottom()));
    return 1;
}

void fitTextRecord(DrawObject* o, const Box& area) {
    // The extent comes first, because the clamping below works on the box it leaves.
    textExtent(o);
    o->setBox(std::clamp(o->left(), area.left, area.right), std::clamp(o->top(), area.top, area.bottom),
              std::clamp(o->right(), area.left, area.right), std::clamp(o->bottom(), area.top, area.bottom));
    widen(o, record::left, record::right, area.right);
    widen(o, record::top, record::bottom, area.bottom);
}

// Reads the field unchecked; it is known to fit the record only after decodeDrawingRecord has
// returned 1.
int drawingRecordSize(const uint8_t record[drawing_record_bytes]) {
    return reinterpret_cast<const DrawObject*>(record)->size();
}

// Wraps at 65536: 65530 plus a byte of 10 gives 4. For a record read from a file, sum it before
// decodeDrawingRecord, which changes the bytes in place.
uint16_t addToRecordSum(uint16_t sum, const uint8_t record[drawing_record_bytes]) {
    for (int i = 0; i < drawing_record_bytes; ++i) sum = static_cast<uint16_t>(sum + record[i]);
    return sum;
}
