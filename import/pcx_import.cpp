// Opening, checking and showing a PCX picture, and showing it again after a conversion.
// Whatever the file holds, the import ends in a message and the previous mode, never
// with a read or write outside its buffers: rows are decoded into a buffer of the
// longest supported row and copied to the screen only as far as a screen row goes.
#include "import/pcx_import.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/program.h"
#include "engine/packing.h"
#include "import/pcx_import_state.h"
#include "platform/heap/heap.h"
#include "resource_layout.h"
#include "ui/messages.h"
#include "video/gfx/graphics.h"
#include "video/pointer.h"
#include "video/video_modes.h"

namespace {

// The import functions here work on this one object, and pcxImport() hands it to the menu and
// palette code, so only one import can be in progress at a time.
PcxImport state;

constexpr int message_no_memory = 0, message_cannot_open = 1, message_damaged = 4, message_size = 7,
              message_adapter = 8, message_not_pcx = 9, message_pcc = 10;
constexpr int question_palette = 1;
constexpr int size_line = 1, size_column = 16;  // where "ddddxdddd" stands in message 7

void freeBuffers() {
    heap::free(state.row);
    heap::free(state.header);
    state.row = nullptr;
    state.header = nullptr;
}

// Step one of every import: fresh state, the settings copied, the two buffers.
bool startImport(bool noPaletteQuestion) {
    // The old pointers are overwritten without being freed, so an earlier import must have gone
    // through closePcxFile first.
    state = PcxImport{};
    state.noPaletteQuestion = noPaletteQuestion;
    state.colorMap = config.colorMap;
    // Assigns only the OutputCopy base part; the fields set above and the buffers allocated below
    // are not touched by it.
    static_cast<OutputCopy&>(state) = outputCopyOf(config);
    state.header = static_cast<uint8_t*>(heap::alloc(pcx_header_bytes));
    state.row = static_cast<uint8_t*>(heap::alloc(pcx_row_buffer_bytes));
    if (!state.header || !state.row) {
        show_message(message_no_memory);
        freeBuffers();
        return false;
    }
    return true;
}

bool hasExtension(const char* name) { return !dos::split_path(name).ext.empty(); }

// Decodes the picture from the current file position onto the screen; rows below a
// shorter picture repeat its last row.
bool decodePicture() {
    // Needs a header that findPcxFormat accepted, and the file standing at the start of the
    // picture data.
    const PcxHeader& h = state.info;
    const unsigned planeBytes = h.bytesPerLine;
    const unsigned rowBytes = planeBytes * h.planes;
    const int height = screen_height();
    // A format match lets Ymax run up to 16 past the format's own, so the rows are cut at the
    // screen: with 200 screen rows and Ymax 215, last is 199 and the remaining rows are never
    // decoded.
    const int last = std::min(static_cast<int>(h.ymax), height - 1);
    mouse_hide();
    PcxRowReader rows(state.file);
    for (int y = 0; y <= last; ++y) {
        if (!rows.read(state.row, rowBytes)) {
            mouse_show();
            show_message(message_damaged);
            return false;
        }
        // The planes lie one after another in the decoded row: with 4 planes of 80 bytes, plane 2
        // starts at byte 160.
        for (unsigned p = 0; p < h.planes; ++p) writePcxRow(state.row + p * planeBytes, planeBytes, y, static_cast<int>(p));
    }
    // state.row still holds the last decoded row. With Ymax 189 on 200 screen rows, rows 190 to
    // 199 are copies of row 189.
    for (int y = last + 1; y < height; ++y)
        for (unsigned p = 0; p < h.planes; ++p) writePcxRow(state.row + p * planeBytes, planeBytes, y, static_cast<int>(p));
    mouse_show();
    return true;
}

// The mode's driver asks about the palette (EGA and VGA), or takes it silently.
bool palettePrompted() {
    int driver = 0;
    current_mode(&driver, nullptr);
    return driver == gfx::EGA || driver == gfx::EGA64 || driver == gfx::VGA;
}

}  // namespace

PcxImport& pcxImport() { return state; }

int openPcxFile(const char* name) {
    if (!startImport(false)) return 0;
    if (!hasExtension(name)) state.file = dos::fopen((std::string(name) + ".PCX").c_str(), "rb");
    // Reached with a null file when the name has an extension or the ".PCX" attempt failed: "PICT"
    // is tried as PICT.PCX, then as PICT.
    if (!state.file) state.file = dos::fopen(name, "rb");
    if (!state.file) {
        show_message(message_cannot_open);
        freeBuffers();
        return 0;
    }
    state.open = true;
    return 1;
}

int loadPcxPicture(int* savedDriver, int* savedMode) {
    // Noted before anything can fail or switch the mode; the returns before set_video_mode
    // therefore have nothing to undo.
    current_mode(savedDriver, savedMode);
    if (dos::fread(state.header, 1, pcx_header_bytes, state.file) != pcx_header_bytes) {
        show_message(message_damaged);
        return 0;
    }
    state.info = readPcxHeader(state.header);
    const PcxHeader& h = state.info;
    if (h.signature != pcx_signature) {
        show_message(message_not_pcx);
        return 0;
    }
    if (h.xmin != 0 || h.ymin != 0) {
        show_message(message_pcc);
        return 0;
    }
    // Taken from the stream rather than assumed to be 128, because an opening picture starts
    // somewhere inside the program file.
    state.dataPosition = dos::ftell(state.file);
    // The match also bounds the decoding: planes and bytes per line now equal those of a supported
    // format, so a row fits state.row.
    const PcxFormat* format = findPcxFormat(h);
    if (!format) {
        char size[pcx_size_text_bytes];
        pcxSizeText(h, size);
        set_message_text(message_size, size_line, size_column, size);
        show_message(message_size);
        return 0;
    }
    int driver = 0, driverMode = 0;
    if (!mode_driver(format->videoMode, &driver, &driverMode)) {
        show_message(message_adapter);
        return 0;
    }
    int currentDriver = 0, currentDriverMode = 0;
    current_mode(&currentDriver, &currentDriverMode);
    if (driver != currentDriver || driverMode != currentDriverMode) set_video_mode(driver, driverMode, &state.colorMap);

    bool ok = true;
    if (h.version != pcx_version_without_palette) {
        if (palettePrompted() && !state.noPaletteQuestion) {
            const int answer = ask_question(question_palette);
            if (answer == answer_yes) applyPcxPalette(state);
            // Any answer but yes and cancel leaves ok true, and the picture is shown in the
            // colours of the mode.
            ok = answer != answer_cancel;
        } else {
            // Without a question the palette takes effect only for the opening picture; on other
            // drivers applyPcxPalette returns at once and paletteUsed stays 0.
            applyPcxPalette(state);
        }
    }
    if (ok) ok = decodePicture();
    if (ok) return 1;
    // The colour registers go back before the mode changes.
    if (state.dacChanged) restorePcxColourRegisters(state);
    set_video_mode(*savedDriver, *savedMode, nullptr);
    return 0;
}

int showPcxAgain() {
    // PcxRowReader reads in blocks past the last row, so the position it left cannot be used.
    if (dos::fseek(state.file, state.dataPosition, SEEK_SET) != 0) {
        show_message(message_damaged);
        return 0;
    }
    // A conversion puts the mode's own colours back but leaves dacChanged set, so this loads the
    // picture's colours again without saving over the original registers.
    if (state.paletteUsed) applyPcxPalette(state);
    return decodePicture() ? 1 : 0;
}

void closePcxFile() {
    // importPcx also calls this after openPcxFile has failed; the buffers are already freed then
    // and open is still false.
    if (!state.open) return;
    dos::fclose(state.file);
    state.file = nullptr;
    freeBuffers();
    state.open = false;
}

int showEmbeddedPicture(int (*callback)(int withPicture)) {
    if (!startImport(true)) return 0;
    state.file = dos::fopen(programPath, "rb");
    if (!state.file) {
        freeBuffers();
        return 0;
    }
    state.open = true;
    const int32_t offset = adapter_code() == gfx::HERCMONO ? res::herc_picture_offset : res::ega_picture_offset;
    int savedDriver = 0, savedMode = 0;
    // The offset counts from the end of the program file. If loading fails, loadPcxPicture has
    // already undone its own mode change, so only the file and buffers are left to release.
    if (dos::fseek(state.file, offset, SEEK_END) != 0 || !loadPcxPicture(&savedDriver, &savedMode)) {
        closePcxFile();
        return 0;
    }
    const int result = callback(1);
    mouse_hide();
    gfx::cleardevice();
    mouse_show();
    if (state.dacChanged) restorePcxColourRegisters(state);
    set_video_mode(savedDriver, savedMode, nullptr);
    closePcxFile();
    return result;
}
