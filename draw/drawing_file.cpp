// Saving and loading drawing files. A failed load never leaves part of a drawing: every
// record is checked before it is taken, and any failure empties the pool again.
#include "draw/drawing_file.h"

#include <cstdio>
#include <cstring>

#include "core/file_names.h"
#include "platform/little_endian.h"
#include "draw/screen/drawing_screen.h"
#include "draw/model/editor_state.h"
#include "draw/model/object_pool.h"
#include "draw/screen/selection.h"
#include "platform/dos/dos.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

// Creating and writing fail with different codes so that saveDrawing can show message 3 for the
// first and 2 for the second.
constexpr int save_done = 1, save_not_created = 0, save_not_written = -1;

void showAndRepair(int number) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    show_message(number, &x1, &y1, &x2, &y2, &saved);
    repairRegion(x1, y1, x2, y2, saved);
}

// The work done under the notice "Saving to disk.".
int writeDrawingFile() {
    dos::File* f = dos::fopen(editor.drawingPath, "wb");
    if (!f) return save_not_created;
    uint8_t header[drawing_header_bytes];
    drawingFileHeader(header);
    bool ok = dos::fwrite(header, 1, sizeof header, f) == sizeof header;
    uint16_t sum = 0;
    // The shared point buffer holds one record at a time: each is encoded, written and added to
    // the sum before the next overwrites it. The header is not part of the sum.
    uint8_t* record = pointBuffer();
    for (DrawObject* o = firstObject(); o && ok; o = nextObject(o)) {
        encodeDrawingRecord(*o, record, screen_width(), screen_height());
        ok = dos::fwrite(record, 1, drawing_record_bytes, f) == drawing_record_bytes;
        sum = addToRecordSum(sum, record);
    }
    if (ok) {
        uint8_t tail[2];
        put_le16(tail, sum);
        ok = dos::fwrite(tail, 1, 2, f) == 2;
    }
    // A failed close counts as a failed write, even when every fwrite reported its full length.
    if (dos::fclose(f) != 0) ok = false;
    // A file that did not get the whole drawing is no drawing: it goes, and the older
    // file of that name (kept until now) stays.
    if (!ok) dos::remove(editor.drawingPath);
    return ok ? save_done : save_not_written;
}

// A name such as PLAN is tried as PLAN.QMX first and, if that cannot be opened, as it stands.
// `opened` receives whichever name worked and is left alone when neither does.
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

// Whole records are read until a read comes up short; in a complete file that last read returns
// exactly the 2 bytes of the sum, which then stand at the start of the buffer. Objects taken
// before a failure stay in the pool for loadDrawing to drop.
LoadEnd readRecords(dos::File* f, bool* colourChanged) {
    const Box& area = drawingArea();
    uint8_t* record = pointBuffer();
    uint16_t sum = 0;
    std::size_t got = 0;
    while ((got = dos::fread(record, 1, drawing_record_bytes, f)) == drawing_record_bytes) {
        // The sum covers the bytes as they stand in the file, so it is taken before
        // decodeDrawingRecord converts the record in place for this screen.
        sum = addToRecordSum(sum, record);
        if (!decodeDrawingRecord(record, screen_width(), screen_height(), num_colors(), area, colourChanged))
            return LoadEnd::senseless;
        DrawObject* o = poolTake(drawingRecordSize(record));
        if (!o) return LoadEnd::full;
        std::memcpy(o->data(), record, static_cast<std::size_t>(drawingRecordSize(record)));
        if (o->kind() == kind_text) fitTextRecord(o, area);
        // Linking at the end keeps the file's order, the one in which writeDrawingFile walked the
        // objects.
        linkLast(o);
    }
    if (got != 2 || get_le16(record) != sum) return LoadEnd::damaged;
    return LoadEnd::done;
}

}  // namespace

int saveDrawing() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, saved = 0;
    const int result = show_notice(0, writeDrawingFile, &x1, &y1, &x2, &y2, &saved);
    // The screen under the notice is repaired before a failure message opens its own box.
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
    // Only the title is compared here; the format letter after it is tested separately, so a
    // drawing file of another format gets message 30 instead of 4.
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
    // A full pool gives message 0, a senseless record 5 and a damaged file 4; the -1 for done is
    // never looked up.
    static constexpr int failureMessage[] = {-1, 0, 5, 4};  // by LoadEnd
    if (end != LoadEnd::done) {
        resetPool();
        showAndRepair(failureMessage[static_cast<int>(end)]);
        return 0;
    }
    if (colourChanged) showAndRepair(11);
    return 1;
}
