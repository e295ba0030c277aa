// "Import a PCX File": the file, the picture, and the PCX Menu, whose dialogs change only
// the import's own copies of the settings.
#include <iterator>

#include "engine/stereo.h"
#include "import/pcx_import.h"
#include "import/pcx_import_state.h"
#include "platform/bios/bios.h"
#include "setup/set_up.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/menu_window.h"
#include "ui/messages.h"
#include "ui/window.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

namespace {

constexpr int help_import = 4;
constexpr int message_no_memory = 0;

// A dialog that could not keep the screen under it blanked part of the picture.
int repaintUnlessSaved(int saved) { return saved ? 1 : showPcxAgain(); }

// The colour map window opens only where it can give the picture back.
int colorMapAction() {
    // The dialog reports through this flag whether it kept what lay beneath it. If it stays 0, the
    // picture is decoded again, and a failure there gives 0, which ends the menu.
    int saved = 0;
    if (colorMapWindowFits())
        colorMapDialog(pcxImport().colorMap, nullptr, nullptr, nullptr, nullptr, &saved);
    else
        show_message(message_no_memory, nullptr, nullptr, nullptr, nullptr, &saved);
    return repaintUnlessSaved(saved);
}

int outputOptionsAction() {
    PcxImport& s = pcxImport();
    int saved = 0;
    // The last three arguments are taken by reference, so a change lands in the import's state and
    // counts from the next conversion on.
    outputOptions(nullptr, nullptr, nullptr, nullptr, &saved, 1, s.outputFormat, s.toPrinter, s.scaleToFit);
    return repaintUnlessSaved(saved);
}

int tessarixOptionsAction() {
    PcxImport& s = pcxImport();
    int saved = 0;
    stereogramOptions(nullptr, nullptr, nullptr, nullptr, &saved, s.interocular, s.monochrome, s.fusionDots);
    return repaintUnlessSaved(saved);
}

int previewAction() { return makeFromPcx(0); }
int makeAction() { return makeFromPcx(pcxImport().outputFormat); }
// Only notes the wish and leaves the menu. importPcx converts after its loop, so the picture is
// not decoded again just to be thrown away.
int exitMakingAction() {
    pcxImport().makeOnExit = 1;
    return 0;
}
int exitAction() { return 0; }

// label, action (0 leaves the menu)
constexpr MenuRow pcxMenuRows[] = {
    {"Color Map Options", colorMapAction},
    {"Output Options", outputOptionsAction},
    {"Tessarix Options", tessarixOptionsAction},
    {"Preview the Tessarix", previewAction},
    {"Make the Tessarix", makeAction},
    {"Exit - Make Tessarix", exitMakingAction},
    {"Exit - No Tessarix", exitAction},
};
static_assert(std::size(pcxMenuRows) == 7);

MenuWindow& pcxMenu() { return menu_window<pcxMenuRows>("PCX Menu", 20, "Exit"); }

}  // namespace

void convertPcxPicture(int format) {
    // dacChanged stays set after the registers go back, so a later applyPcxPalette does not save
    // over the original colours.
    PcxImport& s = pcxImport();
    // The stereogram shows in the mode's own colours.
    if (s.dacChanged) restorePcxColourRegisters(s);
    makeStereogram(0, 0, screen_width(), screen_height(), s.paletteUsed, s.colorMap, format, s.monochrome, s.fusionDots,
                   s.scaleToFit, s.toPrinter, s.interocular);
    mouse_hide();
    gfx::cleardevice();
    mouse_show();
    bios::set_cursor_position(0, 0, 0);
}

// The conversion leaves a cleared screen, so the picture must be shown again before the menu
// returns. A 0 from that ends the loop in importPcx.
int makeFromPcx(int format) {
    convertPcxPicture(format);
    return showPcxAgain();
}

int runPcxMenu(int* selection) {
    int saved = 0, esc = 0;
    const int result = pcxMenu().run(selection, &esc, &saved, 1);
    if (result < 0) {
        show_message(message_no_memory);
        return 0;
    }
    return result != 27 ? 1 : 0;
}

int importPcx() {
    show_help(help_import, 100, nullptr, nullptr, nullptr, nullptr, nullptr);
    const char* name = select_file("*.PCX", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    if (!name) return 1;
    int savedDriver = 0, savedMode = 0;
    // After a failed load the old mode is already back, so only the file and buffers remain to be
    // released.
    if (!openPcxFile(name) || !loadPcxPicture(&savedDriver, &savedMode)) {
        closePcxFile();
        return 1;
    }
    int selection = 0;
    // Row 4 converts and comes back to the menu; row 5 sets makeOnExit and returns 0, which breaks
    // the loop. Esc ends it with makeOnExit untouched.
    while (runPcxMenu(&selection))
        if (!pcxMenuRows[selection].action()) break;
    PcxImport& s = pcxImport();
    // "Exit - Make Tessarix": one conversion like "Make the Tessarix" before the mode goes back.
    if (s.makeOnExit) convertPcxPicture(s.outputFormat);
    // This must come before closePcxFile, while the import's state still holds the saved colours.
    if (s.dacChanged) restorePcxColourRegisters(s);
    set_video_mode(savedDriver, savedMode, nullptr);
    closePcxFile();
    return 1;
}
