// Saving and loading drawing files. A failed load never leaves part of a drawing: every
// record is checked before it is taken, and any failure empties the pool again.
#include "draw/drawing_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/file_names.h"
#include "draw/model/text_shapes.h"
#include "platform/little_endian.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/model/object_pool.h"
#include "draw/screen/selection.h"
#include "draw/screen/text_objects.h"
#include "platform/dos/dos.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

constexpr char title[] = "Tessarix Workshop drawing r";
static_assert(sizeof title - 1 == drawing_title_chars);

constexpr int save_done = 1, save_not_created = 0, save_not_written = -1;

// Screen to file space and back, per axis (file space 640 x 480).
int toFileX(int v, int w) { return (v * 1280 + w) / (2 * w); }
int toFileY(int v, int h) { return (v * 960 + h) / (2 * h); }
int fromFileX(int v, int w) { return (2 * w * v + 640) / 1280; }
int fromFileY(int v, int h) { return (2 * h * v + 480) / 960; }

DrawObject* recordObject(uint8_t* record) { return reinterpret_cast<DrawObject*>(record); }

void showAndRepair(int number) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    show_message(number, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
}

// Makes an empty side of a box one pixel wide again, inside the drawing area.
void widen(DrawObject* o, int lowField, int highField, int areaHigh) {
    if (o->field(lowField) != o->field(highField)) return;
    if (o->field(highField) < areaHigh) o->setField(highField, o->field(highField) + 1);
    else o->setField(lowField, o->field(lowField) - 1);
}

bool recordMakesSense(const DrawObject* o) {
    const int n = o->pointCount(), kind = o->kind(), size = o->size();
    if (n > max_polygon_points || kind > kind_text || size > drawing_record_bytes) return false;
    if (o->effect() < effect_none || o->effect() > effect_star) return false;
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
        const void* end = std::memchr(text, 0, max_text_chars + 1);
        if (!end) return false;
        const int length = static_cast<int>(static_cast<const char*>(end) - text);
        return length > 0 && o->textSize() >= 0 && o->textSize() < text_sizes && o->textWidth() >= 0 &&
               o->textWidth() <= 3 && o->font() >= 0 && o->font() <= 1 && size == textRecordSize(length);
    }
    }
}

// The work done under the notice "Saving to disk.".
int writeDrawingFile() {
    dos::File* f = dos::fopen(editor.drawingPath, "wb");
    if (!f) return save_not_created;
    uint8_t header[drawing_header_bytes];
    drawingFileHeader(header);
    bool ok = dos::fwrite(header, 1, sizeof header, f) == sizeof header;
    uint16_t sum = 0;
    uint8_t* record = pointBuffer();
    for (DrawObject* o = firstObject(); o && ok; o = nextObject(o)) {
        encodeDrawingRecord(*o, record, screen_width(), screen_height());
        ok = dos::fwrite(record, 1, drawing_record_bytes, f) == drawing_record_bytes;
        for (int i = 0; i < drawing_record_bytes; ++i) sum = static_cast<uint16_t>(sum + record[i]);
    }
    if (ok) {
        uint8_t tail[2];
        put_le16(tail, sum);
        ok = dos::fwrite(tail, 1, 2, f) == 2;
    }
    if (dos::fclose(f) != 0) ok = false;
    // A file that did not get the whole drawing is no drawing: it goes, and the older
    // file of that name (kept until now) stays.
    if (!ok) dos::remove(editor.drawingPath);
    return ok ? save_done : save_not_written;
}

dos::File* openDrawingFile(const char* name, char* opened) {
    char withExtension[max_path_chars + 1];
    if (std::strlen(name) <= max_path_chars) {
        std::strcpy(withExtension, name);
        if (addDefaultExtension(withExtension, "QMX"))
            if (dos::File* f = dos::fopen(withExtension, "rb")) {
                if (opened) std::strcpy(opened, withExtension);
                return f;
            }
    }
    dos::File* f = dos::fopen(name, "rb");
    if (f && opened) std::snprintf(opened, max_path_chars + 1, "%s", name);
    return f;
}

enum class LoadEnd { done, full, senseless, damaged };

LoadEnd readRecords(dos::File* f, bool* colourChanged) {
    const Box& area = drawingArea();
    uint8_t* record = pointBuffer();
    uint16_t sum = 0;
    std::size_t got = 0;
    while ((got = dos::fread(record, 1, drawing_record_bytes, f)) == drawing_record_bytes) {
        for (int i = 0; i < drawing_record_bytes; ++i) sum = static_cast<uint16_t>(sum + record[i]);
        if (!decodeDrawingRecord(record, screen_width(), screen_height(), num_colors(), area, colourChanged))
            return LoadEnd::senseless;
        DrawObject* o = poolTake(recordObject(record)->size());
        if (!o) return LoadEnd::full;
        std::memcpy(o->data(), record, static_cast<std::size_t>(recordObject(record)->size()));
        if (o->kind() == kind_text) {
            textExtent(o);
            o->setBox(std::clamp(o->left(), area.left, area.right), std::clamp(o->top(), area.top, area.bottom),
                      std::clamp(o->right(), area.left, area.right), std::clamp(o->bottom(), area.top, area.bottom));
            widen(o, record::left, record::right, area.right);
            widen(o, record::top, record::bottom, area.bottom);
        }
        linkLast(o);
    }
    if (got != 2 || get_le16(record) != sum) return LoadEnd::damaged;
    return LoadEnd::done;
}

}  // namespace

void drawingFileHeader(uint8_t out[drawing_header_bytes]) {
    std::memcpy(out, title, drawing_title_chars);
    out[27] = static_cast<uint8_t>(drawing_format_letter);
    out[28] = 0x0D;
    out[29] = 0x0A;
    out[30] = 0x1A;
}

void encodeDrawingRecord(const DrawObject& object, uint8_t record[drawing_record_bytes], int w, int h) {
    std::memset(record, 0, drawing_record_bytes);
    std::memcpy(record, object.data(), static_cast<std::size_t>(object.size()));
    DrawObject* r = recordObject(record);
    r->setPrevLink(0);
    r->setNextLink(0);
    r->setFlags(0);
    for (int field : {record::left, record::right, record::width}) r->setField(field, toFileX(r->field(field), w));
    for (int field : {record::top, record::bottom, record::height}) r->setField(field, toFileY(r->field(field), h));
    if (r->kind() != kind_polygon) return;
    for (int i = 0; i < r->pointCount(); ++i)
        r->setPoint(i, std::clamp(toFileX(r->pointX(i), w), 10 * r->left(), 10 * r->right()),
                    std::clamp(toFileY(r->pointY(i), h), 10 * r->top(), 10 * r->bottom()));
}

int decodeDrawingRecord(uint8_t record[drawing_record_bytes], int w, int h, int colours, const Box& area,
                        bool* colourChanged) {
    DrawObject* o = recordObject(record);
    if (!recordMakesSense(o)) return 0;
    if (o->colour() >= colours) {
        o->setColour(o->colour() % (colours - 1) + 1);
        *colourChanged = true;
    }
    o->setBox(std::clamp(fromFileX(o->left(), w), area.left, area.right),
              std::clamp(fromFileY(o->top(), h), area.top, area.bottom),
              std::clamp(fromFileX(o->right(), w), area.left, area.right),
              std::clamp(fromFileY(o->bottom(), h), area.top, area.bottom));
    o->setField(record::width, fromFileX(o->width(), w));
    o->setField(record::height, fromFileY(o->height(), h));
    widen(o, record::left, record::right, area.right);
    widen(o, record::top, record::bottom, area.bottom);
    o->setFlags(0);
    if (o->kind() == kind_polygon)
        for (int i = 0; i < o->pointCount(); ++i)
            o->setPoint(i, std::clamp(fromFileX(o->pointX(i), w), 10 * o->left(), 10 * o->right()),
                        std::clamp(fromFileY(o->pointY(i), h), 10 * o->top(), 10 * o->bottom()));
    return 1;
}

int saveDrawing() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const int result = show_notice(0, writeDrawingFile, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
    if (result == save_not_created) showAndRepair(3);
    if (result == save_not_written) showAndRepair(2);
    return result == save_done ? 1 : 0;
}

int loadDrawing(const char* name, char* opened) {
    resetPool();
    forgetSelection();
    dos::File* f = openDrawingFile(name, opened);
    if (!f) {
        showAndRepair(1);
        return 0;
    }
    uint8_t header[drawing_header_bytes];
    uint8_t expected[drawing_header_bytes];
    drawingFileHeader(expected);
    const std::size_t got = dos::fread(header, 1, sizeof header, f);
    if (got != sizeof header || std::memcmp(header, expected, drawing_title_chars) != 0) {
        dos::fclose(f);
        showAndRepair(4);
        return 0;
    }
    if (header[drawing_title_chars] != static_cast<uint8_t>(drawing_format_letter)) {
        dos::fclose(f);
        showAndRepair(30);
        return 0;
    }
    bool colourChanged = false;
    const LoadEnd end = readRecords(f, &colourChanged);
    dos::fclose(f);
    static constexpr int failureMessage[] = {-1, 0, 5, 4};  // by LoadEnd
    if (end != LoadEnd::done) {
        resetPool();
        showAndRepair(failureMessage[static_cast<int>(end)]);
        return 0;
    }
    if (colourChanged) showAndRepair(11);
    return 1;
}
