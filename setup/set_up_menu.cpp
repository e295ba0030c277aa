// The General Set Up menu: seven entries on the settings in force, each opening one
// dialog, and the offer to save them when the user leaves with unsaved changes.
#include <cstring>
#include <iterator>

#include "core/config.h"
#include "platform/heap/heap.h"
#include "setup/config_file.h"
#include "setup/set_up.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/menu_window.h"
#include "ui/messages.h"
#include "ui/window.h"
#include "video/video_modes.h"

namespace {

constexpr int set_up_help_text = 3;
constexpr int save_question = 5;
constexpr int saving_notice = 0;

// Set when "Save to Disk and Exit" succeeded during this visit of the menu.
int savedThisVisit = 0;

int outputEntry() {
    outputOptions(nullptr, nullptr, nullptr, nullptr, nullptr, 0, config.outputFormat, config.toPrinter,
                  config.scaleToFit);
    return 1;
}
int stereogramEntry() {
    stereogramOptions(nullptr, nullptr, nullptr, nullptr, nullptr, config.interocular, config.monochrome,
                      config.fusionDots);
    return 1;
}
int colourMapEntry() {
    colorMapDialog(config.colorMap, nullptr, nullptr, nullptr, nullptr, nullptr);
    return 1;
}
int exitEntry() { return 0; }

// label, action (1 stays in the menu, 0 leaves it)
constexpr MenuRow menu_rows[] = {
    {"Output Options", outputEntry},
    {"Tessarix Options", stereogramEntry},
    {"Program Options", programOptions},
    {"Printer Options", printerOptions},
    {"Color Map Options", colourMapEntry},
    {"Save to Disk and Exit", saveAndExit},
    {"Exit", exitEntry},
};
constexpr int set_up_rows = static_cast<int>(std::size(menu_rows));
static_assert(set_up_rows == 7);

MenuWindow& setUpMenu() { return menu_window<menu_rows>("General Set Up", 22, "Exit"); }

// The whole record compared byte for byte: a setting changed and changed back again
// is no change.
bool configDiffersFrom(const uint8_t* entryImage) {
    uint8_t now[config_bytes];
    writeConfigImage(config, now);
    return std::memcmp(now, entryImage, config_bytes) != 0;
}

}  // namespace

int saveAndExit() {
    savedThisVisit = show_notice(saving_notice, saveConfig);
    return savedThisVisit ? 0 : 1;
}

int generalSetUp() {
    show_help(set_up_help_text, 100, nullptr, nullptr, nullptr, nullptr, nullptr);
    savedThisVisit = 0;
    // Without memory for the copy the menu still works; it only cannot offer to save.
    auto* entryImage = static_cast<uint8_t*>(heap::alloc(config_bytes));
    if (entryImage) writeConfigImage(config, entryImage);
    int selection = 0;
    bool stay = true;
    for (;;) {
        while (stay) {
            if (setUpMenu().run(&selection) == 27) break;
            const int row = selection;
            // After an entry has been used the next one is preselected.
            selection = (selection + 1) % set_up_rows;
            stay = menu_rows[row].action() != 0;
        }
        if (!entryImage || savedThisVisit || !configDiffersFrom(entryImage)) break;
        const int answer = ask_question(save_question);
        if (answer == answer_yes)
            stay = saveAndExit() != 0;  // a failed save keeps the menu open
        else
            stay = answer == answer_cancel;
        if (!stay) break;
    }
    heap::free(entryImage);
    return 1;
}
