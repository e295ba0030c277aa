// "Select a File": the selector window, resolving what the user chose, moving between
// drives and directories, and the saving form with its overwrite question.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/file_names.h"
#include "platform/dos/dos.h"
#include "ui/file_selector_internal.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/window.h"
#include "video/video_modes.h"

using namespace file_selector_detail;

namespace {

constexpr std::size_t pattern_chars = 12;
constexpr std::size_t status_bytes = 128;

const char* item_text(int i) { return listing_name(i); }
int item_count() { return listing_count(); }

struct Selector {
    char name[max_path_chars + 1] = {};
    char status[status_bytes] = {};
    ListBox list = make_list(10, 14, 1, item_text, item_count, 1);
    TextEntry entry = make_entry("Name:", 13, max_path_chars, name);
    Button okay = make_push_button("Okay");
    Button cancel = make_push_button("Cancel");
    Window window;
    Selector() {
        build_dialog(&window, {.title = "Select a File",
                               .lineBelowTitle = false,
                               .columns = {{&list, &entry}, {&okay, &cancel}},
                               .list = &list,
                               .entry = &entry,
                               .okay = &okay,
                               .cancel = &cancel,
                               .focusRing = {&okay, &cancel},
                               .status = status});
    }
};

Selector& selector() {
    static Selector s;
    return s;
}

char pattern[pattern_chars + 1] = {};
bool error_pending = false;

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// "\" + the drive's current directory + "\" (just "\" at its root).
bool current_folder(char letter, std::string& out) {
    char dir[path_area];
    if (!dos::current_directory(letter - 'A' + 1, dir, sizeof dir)) return false;
    out = std::string("\\") + dir + (dir[0] ? "\\" : "");
    return true;
}

// The current directory of the drive can be searched. A directory below the root
// always holds "." and "..", so only one that cannot be read finds nothing; an empty
// root is fine.
bool folder_readable(char letter) {
    std::string folder;
    if (!current_folder(letter, folder)) return false;
    if (folder == "\\") return true;
    dos::FindData found;
    const std::string all = std::string(1, letter) + ":*.*";
    return dos::findfirst(all.c_str(), &found, dos::attr_directory | dos::attr_hidden | dos::attr_system) == 0;
}

void set_status() {
    std::string s = working_path();
    if (s.empty() || s.back() != '\\') s += '\\';
    s += pattern;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s.resize(std::min(s.size(), status_bytes - 1));
    std::memcpy(selector().status, s.c_str(), s.size() + 1);
}

// The name the user typed, or the chosen row when nothing was typed, made into a full
// path in the entry's buffer. True when it names a file; otherwise it names a drive or a
// directory (or, after an error, only a drive).
bool resolve_name(int row) {
    error_pending = false;
    char* name = selector().name;
    // Blanks around a typed name are no part of it, as DOS's own parsing skips them.
    std::size_t length = std::strlen(name), lead = std::strspn(name, " \t");
    while (length > lead && (name[length - 1] == ' ' || name[length - 1] == '\t')) --length;
    std::memmove(name, name + lead, length - lead);
    length -= lead;
    name[length] = '\0';
    if (length == 0) {
        if (const char* item = listing_name(row)) std::snprintf(name, max_path_chars + 1, "%s", item);
    } else if (name[length - 1] != '\\' && length < max_path_chars) {
        dos::PathParts typed = dos::split_path(name);
        dos::FindData found;
        if (!(typed.name + typed.ext).empty() && !has_wildcard(typed.name + typed.ext) &&
            dos::findfirst(name, &found, dos::attr_directory) == 0 && (found.attrib & dos::attr_directory)) {
            name[length] = '\\';
            name[length + 1] = '\0';
        }
    }

    dos::PathParts parts = dos::split_path(name);
    char letter = parts.drive.empty() ? static_cast<char>('A' + dos::current_drive())
                                      : static_cast<char>(std::toupper(static_cast<unsigned char>(parts.drive[0])));
    if (letter < 'A' || letter > 'Z') {
        error_pending = true;
        letter = static_cast<char>('A' + dos::current_drive());
    }
    parts.drive = std::string(1, letter) + ":";
    if (error_pending) {
        std::snprintf(name, max_path_chars + 1, "%s", parts.drive.c_str());
        return false;
    }
    // The result must not depend on the current directory, which is restored at the end.
    if (parts.dir.empty() || (parts.dir[0] != '\\' && parts.dir[0] != '/')) {
        std::string folder;
        if (!current_folder(letter, folder)) {
            error_pending = true;
            folder = "\\";
        }
        parts.dir = folder + parts.dir;
    }
    if (has_wildcard(parts.name + parts.ext)) {
        std::snprintf(pattern, sizeof pattern, "%s", (parts.name + parts.ext).c_str());
        parts.name.clear();
        parts.ext.clear();
    }
    std::string joined = dos::merge_path(parts);
    if (joined.size() > max_path_chars) {
        // Longer than the entry holds: an error like an unreadable directory.
        error_pending = true;
        std::snprintf(name, max_path_chars + 1, "%s", parts.drive.c_str());
        return false;
    }
    const bool file = !(parts.name + parts.ext).empty();
    if (!file && joined.size() > 3 && joined.back() == '\\') joined.pop_back();
    std::memcpy(name, joined.c_str(), joined.size() + 1);
    return file;
}

// Remembers the current directory of the drive `letter` as "X:\DIR"; false (and nothing
// remembered) when it cannot be read.
bool remember_directory(char letter) {
    std::string folder;
    char* remembered = remembered_directory();
    remembered[0] = '\0';
    if (!current_folder(letter, folder)) return false;
    if (folder.size() > 1) folder.pop_back();
    std::snprintf(remembered, path_area, "%c:%s", letter, folder.c_str());
    return true;
}

// Makes the chosen drive or directory the working path, changing drive and directory.
void enter_directory() {
    Selector& s = selector();
    char* working = working_path();
    char* remembered = remembered_directory();
    std::snprintf(working, path_area, "%s", s.name);
    const char letter = working[0];
    if (letter != remembered[0]) {
        if (remembered[0]) dos::change_directory(remembered);
        dos::set_current_drive(letter - 'A');
        if (error_pending)
            remembered[0] = '\0';
        else if (!remember_directory(letter))
            error_pending = true;
    }
    std::string before;
    const bool had_before = current_folder(letter, before);
    if (!error_pending && !dos::change_directory(working)) error_pending = true;
    // A folder that can be entered but not read is no folder to list: it is refused as
    // one that cannot be entered, and the drive stays where it was.
    if (!error_pending && !folder_readable(letter)) {
        error_pending = true;
        if (had_before) dos::change_directory((std::string(1, letter) + ":" + before).c_str());
    }
    working[2] = '\0';
    std::string folder;
    if (!error_pending) {
        if (current_folder(letter, folder)) {
            if (folder.size() > 1) folder.pop_back();
            std::snprintf(working, path_area, "%c:%s", letter, folder.c_str());
        } else {
            error_pending = true;
        }
    }
    set_status();
    window_draw_status(&s.window);
}

}  // namespace

char* select_file(const char* wanted, int* x1, int* y1, int* x2, int* y2, int* savedFlag, int mustSave) {
    std::snprintf(pattern, sizeof pattern, "%s", wanted ? wanted : "*.*");
    if (savedFlag) *savedFlag = 1;
    if (!listing_allocate()) {
        show_message(0, x1, y1, x2, y2, savedFlag);
        return nullptr;
    }
    Selector& s = selector();
    const int start_drive = dos::current_drive();
    const char start_letter = static_cast<char>('A' + start_drive);
    error_pending = !remember_directory(start_letter);
    if (error_pending)
        std::snprintf(working_path(), path_area, "%c:", start_letter);
    else
        std::snprintf(working_path(), path_area, "%s", remembered_directory());
    set_status();

    window_layout(&s.window);
    if ((mustSave && !window_fits_memory(&s.window)) ||
        !window_open(&s.window, ui_black(), ui_white(), ui_black(), ui_mid(), savedFlag, mustSave)) {
        listing_free();
        show_message(0, x1, y1, x2, y2, savedFlag);
        return nullptr;
    }
    bool chosen = false;
    for (;;) {
        window_reset_controls(&s.window);
        const int selection = listing_build(working_path()[0], pattern, error_pending);
        s.list.selection = std::min(selection, s.list.rows - 1);
        s.list.top = 0;
        window_draw_controls(&s.window);
        int row = 0;
        if (window_run_blinking(&s.window, &row, nullptr) == 27) break;
        if (resolve_name(row)) {
            chosen = true;
            break;
        }
        enter_directory();
    }
    if (remembered_directory()[0]) dos::change_directory(remembered_directory());
    dos::set_current_drive(start_drive);
    window_report_rect(&s.window, x1, y1, x2, y2);
    window_close(&s.window, savedFlag);
    listing_free();
    return chosen ? s.name : nullptr;
}

char* select_file_for_writing(const char* wanted, int* x1, int* y1, int* x2, int* y2, int* savedFlag, int mustSave,
                              const char* defaultExtension) {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool reported = false, all_saved = true;
    // Every run shows a window (the selector, or the message about memory) and reports it.
    auto widen = [&](int l, int t, int r, int b, int saved) {
        if (!reported) {
            left = l, top = t, right = r, bottom = b;
        } else {
            union_rect(&left, &top, &right, &bottom, l, t, r, b);
        }
        reported = true;
        all_saved = all_saved && saved;
    };
    char* name = nullptr;
    for (;;) {
        int l = 0, t = 0, r = 0, b = 0, saved = 0;
        name = select_file(wanted, &l, &t, &r, &b, savedFlag ? &saved : nullptr, mustSave);
        widen(l, t, r, b, saved);
        if (!name) break;
        if (defaultExtension) addDefaultExtension(name, defaultExtension);
        dos::FindData found;
        if (dos::findfirst(name, &found, dos::attr_hidden | dos::attr_system) != 0) break;
        saved = 0;
        const int answer = ask_question(2, &l, &t, &r, &b, savedFlag ? &saved : nullptr);
        widen(l, t, r, b, saved);
        if (answer == answer_yes) break;
        if (answer == answer_cancel) {
            name = nullptr;
            break;
        }
    }
    if (reported) {
        if (x1) *x1 = left;
        if (y1) *y1 = top;
        if (x2) *x2 = right;
        if (y2) *y2 = bottom;
    }
    if (savedFlag) *savedFlag = reported && all_saved ? 1 : 0;
    return name;
}
