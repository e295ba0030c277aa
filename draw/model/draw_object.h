// Drawing objects: filled ellipses, polygons and lines of text, each one colour (one
// level). An object is its record: the same bytes, little-endian at fixed offsets, lie
// in the object pool and (padded to 196 bytes) in the drawing file, so cloning, saving
// and loading copy bytes and every field is read and written through the accessors.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/little_endian.h"
#include "draw/model/geometry.h"

constexpr int kind_ellipse = 0, kind_polygon = 1, kind_text = 2;
constexpr uint8_t flag_hidden = 0x01;
constexpr int effect_none = 0, effect_dome = 1, effect_pyramid = 2, effect_spire = 3, effect_donut = 4,
              effect_star = 5;

constexpr int object_header_bytes = 32;
constexpr int drawing_record_bytes = 196;
constexpr int max_polygon_points = 41;
constexpr int max_text_chars = 99;
constexpr int text_settings_bytes = 6;
constexpr int max_levels = 40;
constexpr int point_buffer_bytes = 328;  // 81 vertices of a Star pass

// Offsets of the record's fields.
namespace record {
constexpr int prev = 0, next = 4, size = 8, kind = 10, colour = 11, pointCount = 12, flags = 13;
constexpr int left = 14, top = 16, right = 18, bottom = 20, width = 22, height = 24;
constexpr int effect = 26, levels = 28, direction = 30, points = 32;
constexpr int textSize = 32, textWidth = 34, font = 36, text = 38;
}  // namespace record

// The head of a record; the variable part (vertices, or text settings and string)
// follows it in the same storage. Records are byte-aligned, one after another.
struct DrawObject {
    uint8_t bytes[object_header_bytes];

    // The record's bytes: the head and, in the same storage behind it, the variable part.
    uint8_t* data() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(this); }

    // Links are the pool's business (object_pool.h); here they are raw 32-bit values.
    uint32_t prevLink() const { return get_le32(data() + record::prev); }
    uint32_t nextLink() const { return get_le32(data() + record::next); }
    void setPrevLink(uint32_t v) { put_le32(data() + record::prev, v); }
    void setNextLink(uint32_t v) { put_le32(data() + record::next, v); }

    int size() const { return get_le16(data() + record::size); }
    int kind() const { return bytes[record::kind]; }
    int colour() const { return bytes[record::colour]; }
    int pointCount() const { return bytes[record::pointCount]; }
    int flags() const { return bytes[record::flags]; }
    void setSize(int v) { put_le16(data() + record::size, static_cast<uint16_t>(v)); }
    void setKind(int v) { bytes[record::kind] = static_cast<uint8_t>(v); }
    void setColour(int v) { bytes[record::colour] = static_cast<uint8_t>(v); }
    void setPointCount(int v) { bytes[record::pointCount] = static_cast<uint8_t>(v); }
    void setFlags(int v) { bytes[record::flags] = static_cast<uint8_t>(v); }
    bool hidden() const { return (flags() & flag_hidden) != 0; }

    int field(int offset) const { return static_cast<int16_t>(get_le16(data() + offset)); }
    void setField(int offset, int v) { put_le16(data() + offset, static_cast<uint16_t>(v)); }
    int left() const { return field(record::left); }
    int top() const { return field(record::top); }
    int right() const { return field(record::right); }
    int bottom() const { return field(record::bottom); }
    int width() const { return field(record::width); }
    int height() const { return field(record::height); }
    int effect() const { return field(record::effect); }
    int levels() const { return field(record::levels); }
    int direction() const { return field(record::direction); }
    void setBox(int l, int t, int r, int b) {
        setField(record::left, l);
        setField(record::top, t);
        setField(record::right, r);
        setField(record::bottom, b);
    }
    Box box() const { return {left(), top(), right(), bottom()}; }

    // Polygon vertices, in tenths of a pixel.
    int pointX(int i) const { return field(record::points + 4 * i); }
    int pointY(int i) const { return field(record::points + 4 * i + 2); }
    void setPoint(int i, int x, int y) {
        setField(record::points + 4 * i, x);
        setField(record::points + 4 * i + 2, y);
    }

    // Text objects.
    int textSize() const { return field(record::textSize); }
    int textWidth() const { return field(record::textWidth); }
    int font() const { return field(record::font); }
    const char* text() const { return reinterpret_cast<const char*>(data() + record::text); }
};
static_assert(sizeof(DrawObject) == object_header_bytes);
static_assert(alignof(DrawObject) == 1);

// The record of a polygon with n vertices, and of a text of n characters.
constexpr int polygonRecordSize(int n) { return object_header_bytes + 4 * n; }
constexpr int textRecordSize(int n) { return object_header_bytes + text_settings_bytes + n + 1; }

// ----- making and finding ---------------------------------------------------------------
// What a new object is made of: its kind, colour and box; for a polygon its vertices (x, y
// pairs in pixels), for a text its string and settings.
struct NewObject {
    int kind = kind_ellipse, colour = 0;
    Box box;
    int vertices = 0;
    const int* points = nullptr;
    const char* text = "";
    int textSize = 0, textWidth = 0, font = 0;
};
// The bytes of its record: a text's with its string, else a polygon's with its vertices
// (none for an ellipse).
int newObjectSize(const NewObject& shape);
// Writes the record of `size` bytes: box and proportions, one level, no effect, not linked.
void writeNewObject(DrawObject* object, int size, const NewObject& shape);
// The front-most object whose box holds the point, edges included, or null.
DrawObject* objectAt(int x, int y);
int objectCount();

// ----- hooks -----------------------------------------------------------------------------
// The level transforms of the 3D effects, for pass i of an object: x and y coordinates
// in pixels. `levelCount` is the level count the transform uses (the object's, or twice
// it for a Star's corners).
int levelX(const DrawObject& object, int pass, int x, int levelCount);
int levelY(const DrawObject& object, int pass, int y, int levelCount);
