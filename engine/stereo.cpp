// makeStereogram: output channel and driver, the conversion, and the result on screen.
#include "engine/stereo.h"

#include <cstring>

#include "core/config.h"
#include "core/internal_error.h"
#include "engine/packing.h"
#include "output/channel.h"
#include "output/formats.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

// Carries one stereogram pass from its settings to the picture on screen. makeStereogram resets
// the shared stereoPass through preparePass, records the region, obtains a printer or a disk file
// and hands the stream to the format's open before runConversion does the work. showResult then
// draws the returned buffer, frees it and waits for an event. Format 0 skips both output steps and
// starts with the default operations that preparePass installed.
struct DiskOnlyLine {
    int format, line;
};
constexpr DiskOnlyLine disk_only_lines[] = {
    // format that cannot go to a printer, InternalError line when asked to
    {1, 469}, {2, 470}, {3, 471}, {18, 472}, {24, 473}, {25, 474}, {26, 475},
};
static_assert(std::size(disk_only_lines) == 7);

void progressOnly(uint8_t*) { showStripProgress(stereoPass.stripIndex, 100); }

// The driver's strip operation, and how many strips it was given: a disk file that did
// not get every strip (too little memory for the conversion) lacks its picture.
StripOperation driverWriteStrip = nullptr;
unsigned stripsGiven = 0;
void countedWriteStrip(uint8_t* strip) {
    ++stripsGiven;
    driverWriteStrip(strip);
}
void finishNothing() {}
int noOutputError() { return 0; }

void showMessage(int number) {
    int saved = 0;
    show_message(number, nullptr, nullptr, nullptr, nullptr, &saved);
}

// The printer port: it must exist and be ready (or the user goes ahead anyway).
bool openPrinter() {
    if (portCount() == 0) {
        showMessage(21);
        return false;
    }
    if (!portExists(config.port)) {
        showMessage(22);
        return false;
    }
    return portReady() != 0;
}

// Asks for a file name until a file can be created; null when the user cancels. The
// picture is still to be captured, so the selector must keep the screen under it.
dos::File* createOutputFile(const char* extension) {
    // At most three characters of the extension are appended, so "*.", the extension and the zero
    // take 2 + 3 + 1 = 6 of the 8 bytes.
    char pattern[8] = "*.";
    std::strncat(pattern, extension, 3);
    // A name that cannot be created brings message 3 and another round; only cancelling leaves
    // without a file.
    for (;;) {
        int saved = 0;
        const char* name = select_file_for_writing(pattern, nullptr, nullptr, nullptr, nullptr, &saved, 1, extension);
        if (!name) return nullptr;
        std::strncpy(outputFileName, name, output_file_name_size - 1);
        // strncpy writes no terminator when the name fills the whole count, so the last byte is
        // set here. makeStereogram later uses this stored name to remove the file of a failed
        // pass.
        outputFileName[output_file_name_size - 1] = '\0';
        if (dos::File* f = dos::fopen(outputFileName, "wb")) return f;
        showMessage(3);
    }
}

void showResult(int x0, int y0, int x1, int y1, uint8_t* buffer, int restorePalette, int format,
                int monochrome, int fusionDots, int toPrinter) {
    if (restorePalette) restore_palette();
    displayBuffer(x0, y0, x1, y1, buffer, monochrome != 0);
    // This function owns the buffer from the call on, and the screen now holds the picture, so
    // nothing below may read the buffer.
    heap::free(buffer);
    if (fusionDots) drawFusionDots();
    int saved = 0;
    show_notice(2, nullptr, nullptr, nullptr, nullptr, nullptr, &saved);
    if (format != 0 && stereoPass.errorStatus()) {
        // makeStereogram hid the pointer before the pass and shows it afterwards, so it is shown
        // for the message only and hidden again.
        mouse_show();
        showMessage(toPrinter ? 25 : 2);
        mouse_hide();
    }
    flush_input();
    get_event(nullptr);
}

}  // namespace

void preparePass(int interocular) {
    StereoPass& pass = stereoPass;
    pass.stripWidth = static_cast<uint16_t>(stripWidthFor(screen_width(), interocular));
    escAbortsOutput = 0;
    outputFileName[0] = '\0';
    pass.writeStrip = progressOnly;
    pass.finish = finishNothing;
    pass.errorStatus = noOutputError;
    pass.showStripProgress = showStripProgress;
    // The strip width must already be set above, because the dot positions are derived from it.
    const FusionGeometry g = fusionGeometry(screen_width(), screen_height(), pass.stripWidth);
    pass.fusionWidth = g.width;
    pass.fusionLength = g.length;
    pass.fusionStrip = g.strip;
    pass.fusionColumn = g.column;
    pass.fusionExtra = 32;
}

void makeStereogram(int x0, int y0, int x1, int y1, int restorePalette, const ColorMap& map,
                    int format, int monochrome, int fusionDots, int scaleToFit, int toPrinter,
                    int interocular) {
    preparePass(interocular);
    if (format < 0 || format >= output_format_count) InternalError("stereo", 465);
    const OutputFormat& out = outputFormats[static_cast<std::size_t>(format)];
    if (format != 0 && toPrinter)
        for (const DiskOnlyLine& d : disk_only_lines)
            if (d.format == format) InternalError("stereo", d.line);
    stereoPass.regionX = static_cast<uint16_t>(x0);
    stereoPass.regionY = static_cast<uint16_t>(y0);
    stereoPass.regionWidth = static_cast<uint16_t>(x1 - x0);
    stereoPass.regionHeight = static_cast<uint16_t>(y1 - y0);

    dos::File* stream = nullptr;
    if (format != 0) {
        if (toPrinter) {
            if (!openPrinter()) return;
        } else if (!(stream = createOutputFile(out.extension))) {
            return;
        }
    }

    mouse_hide();
    bool pictureWritten = false;
    if (format == 0 || out.open(stream, format, fusionDots, scaleToFit)) {
        driverWriteStrip = stereoPass.writeStrip;
        stripsGiven = 0;
        stereoPass.writeStrip = countedWriteStrip;
        uint8_t* buffer = runConversion(x0, y0, x1, y1, map);
        pictureWritten = stripsGiven == stereoPass.regionWidth / stereoPass.stripWidth;
        if (buffer) showResult(x0, y0, x1, y1, buffer, restorePalette, format, monochrome, fusionDots, toPrinter);
    }
    mouse_show();
    // A file without its picture goes as a failed write's does, after the driver closed
    // it; message 0 has told why.
    if (format != 0 && !toPrinter && (stereoPass.errorStatus() || !pictureWritten)) dos::remove(outputFileName);
}
