// The texts of the numbered message boxes, question boxes and wait notices. Message
// lines are writable: callers fill in placeholders (the size in message 7).
#include <array>
#include <cstring>

#include "core/internal_error.h"
#include "ui/messages.h"

namespace {

using Lines = std::array<const char*, 4>;  // null = an empty line of one text height

// line 1, line 2, line 3, line 4
constexpr std::array<Lines, message_count> message_texts = {{
    {{nullptr, "There is not enough  ", "memory to do this  ", nullptr}},  // 0
    {{nullptr, "Error. Unable to  ", "open that file  ", nullptr}},  // 1
    {{"Error. Unable to  ", "write the file.  ", "Disk may be full  ", nullptr}},  // 2
    {{nullptr, "Error. Unable to  ", "create that file  ", nullptr}},  // 3
    {{"Error. This file is  ", "incomplete or has  ", "been corrupted  ", nullptr}},  // 4
    {{"Error. The information  ", "in this file does  ", "not make sense  ", nullptr}},  // 5
    {{"Error. Unable to access  ", "a temporary file  ", "that has been created  ", nullptr}},  // 6
    {{"Error. This PCX file has  ", "a resolution of ddddxdddd ", "which is not supported", nullptr}},  // 7
    {{"Error. This PCX file  ", "cannot be displayed  ", "with your video adapter  ", nullptr}},  // 8
    {{"Error. That file does  ", "not appear to be a  ", "PCX file  ", nullptr}},  // 9
    {{"Error. That file is a  ", "PCC file, which is  ", "not supported  ", nullptr}},  // 10
    {{"Warning: This file has  ", "more colors than can  ", "be displayed, so some  ", "colors have been changed  "}},  // 11
    {{"Error. Unable to  ", "save your options  ", "to disk", nullptr}},  // 12
    {{nullptr, "There is nothing  ", "to save  ", nullptr}},  // 13
    {{"No changes have been  ", "made since the last  ", "time you saved  ", "your work  "}},  // 14
    {{"There is nothing  ", "to convert into  ", "a Tessarix  ", nullptr}},  // 15
    {{nullptr, "Text cannot be drawn  ", "in that color  ", nullptr}},  // 16
    {{"You must first select  ", "an object to perform  ", "this operation  ", nullptr}},  // 17
    {{"The number of levels  ", "must be a number  ", "between 2 and 40  ", nullptr}},  // 18
    {{nullptr, "3D Effects do not  ", "work on text  ", nullptr}},  // 19
    {{"This cannot be converted  ", "successfully because the  ", "levels are too great  ", nullptr}},  // 20
    {{"There does not appear  ", "to be any LPT ports  ", "or COM ports in your  ", "computer  "}},  // 21
    {{"The selected LPT or COM  ", "port apparently does  ", "not exist in your  ", "computer  "}},  // 22
    {{nullptr, "Printing complete  ", nullptr, nullptr}},  // 23
    {{nullptr, "The file was NOT  ", "successfully printed  ", nullptr}},  // 24
    {{nullptr, "User aborted, so  ", "output is not complete  ", nullptr}},  // 25
    {{"The selected output  ", "format can only be  ", "sent to disk  ", nullptr}},  // 26
    {{"The number of sides  ", "must be a number  ", "between 3 and 40  ", nullptr}},  // 27
    {{"The angle must  ", "be a number  ", "between 0 and 359  ", nullptr}},  // 28
    {{"The arrangement of  ", "\"relative\" levels in  ", "this Tessarix may  ", "pose a problem"}},  // 29
    {{"This file has a  ", "format from a previous  ", "version and cannot  ", "be loaded  "}},  // 30
    {{nullptr, "Error. Unable to load  ", "one or more fonts.  ", nullptr}},  // 31
}};
// The array takes its size from message_count, so this pins the constant. The rows themselves have
// to be counted by hand, as one left out would become four null lines at the end.
static_assert(message_texts.size() == 32);

// line 1, line 2, line 3, line 4
constexpr std::array<Lines, question_count> question_texts = {{
    {{nullptr, nullptr, "Save Current Drawing?  ", nullptr}},  // 0
    {{"Use PCX file's color  ", "palette?  Doing so may  ", "make menus difficult  ", "to read.  "}},  // 1
    {{nullptr, nullptr, "Overwrite existing file?  ", nullptr}},  // 2
    {{nullptr, "Delete the  ", "selected object?  ", nullptr}},  // 3
    {{"The printer is not  ", "not responding  ", nullptr, "Continue?"}},  // 4
    {{nullptr, "Save changes to  ", "disk to make them   ", "permanent?  "}},  // 5
    {{nullptr, "Exit", "Tessarix Workshop?  ", nullptr}},  // 6
}};
// A new question needs question_count, a row at the end of the table and this number changed
// together; inserting a row earlier would renumber the questions callers ask for.
static_assert(question_texts.size() == 7);

// line 1, line 2
constexpr std::array<std::array<const char*, 2>, notice_count> notice_texts = {{
    {{"Saving to disk.", " One moment..."}},   // 0
    {{"Organizing data.", " One moment..."}},  // 1
    {{"Press any key", "to continue."}},       // 2
}};
// Notices have two lines instead of four, which is why notice_line compares with 2 and does not
// use line_in_range.
static_assert(notice_texts.size() == 3);

// Writable copies of the message lines; a line holds at most this many characters.
constexpr std::size_t line_storage = 40;
// present keeps a null line apart from an empty string: the first is reported as null, the second
// as a pointer to a zero byte. The text needs its terminating zero, which leaves 39 characters.
struct MessageLine {
    char text[line_storage];
    bool present;
};
using MessageTable = std::array<std::array<MessageLine, 4>, message_count>;

MessageTable make_message_table() {
    // The braces zero every byte. strncpy writes at most the first 39, so the last one stays zero
    // and a text that was cut is still terminated.
    MessageTable table{};
    for (std::size_t n = 0; n < message_count; ++n)
        for (std::size_t l = 0; l < 4; ++l) {
            const char* text = message_texts[n][l];
            table[n][l].present = text != nullptr;
            if (text) std::strncpy(table[n][l].text, text, line_storage - 1);
        }
    return table;
}

// The table is built during the first call, so it is ready whichever function asks first. Changes
// made by set_message_text last for the rest of the run, since nothing here copies the constant
// texts again.
MessageTable& messages() {
    static MessageTable table = make_message_table();
    return table;
}

// The check is made on the signed value, before the casts to size_t, where a negative line would
// turn into a huge index.
bool line_in_range(int line) { return line >= 0 && line < 4; }

}  // namespace

// The pointer leads into the writable table, so a later set_message_text on the same line shows
// through it. A number or line out of range gives null, just as an empty line does.
const char* message_line(int number, int line) {
    if (number < 0 || number >= message_count || !line_in_range(line)) return nullptr;
    const MessageLine& l = messages()[static_cast<std::size_t>(number)][static_cast<std::size_t>(line)];
    return l.present ? l.text : nullptr;
}

// Questions have no writable copy: the result is the literal itself and keeps its text for the
// whole run.
const char* question_line(int number, int line) {
    if (number < 0 || number >= question_count || !line_in_range(line)) return nullptr;
    return question_texts[static_cast<std::size_t>(number)][static_cast<std::size_t>(line)];
}

const char* notice_line(int number, int line) {
    if (number < 0 || number >= notice_count || line < 0 || line >= 2) return nullptr;
    return notice_texts[static_cast<std::size_t>(number)][static_cast<std::size_t>(line)];
}

void set_message_text(int number, int line, int offset, const char* text) {
    // A bad number is an internal error here, while the reading functions answer it with null.
    if (number < 0 || number >= message_count || !line_in_range(line)) InternalError("wdwovl", 169);
    MessageLine& l = messages()[static_cast<std::size_t>(number)][static_cast<std::size_t>(line)];
    // A null line becomes a real one that starts out empty, and it stays present even if the new
    // text is "".
    if (!l.present) {
        l.text[0] = '\0';
        l.present = true;
    }
    // Fill up to the offset (a shorter line gets spaces) and cut what does not fit.
    std::size_t at = std::strlen(l.text);
    std::size_t from = offset < 0 ? 0 : static_cast<std::size_t>(offset);
    // Index 39 is reserved for the terminating zero. An offset of 50 becomes 39, which leaves no
    // room, so the line is only padded with spaces.
    if (from > line_storage - 1) from = line_storage - 1;
    while (at < from) l.text[at++] = ' ';
    // What is left between the offset and the reserved last byte: from offset 30 there is room for
    // 9 characters.
    std::size_t room = line_storage - 1 - from;
    std::size_t n = std::strlen(text);
    if (n > room) n = room;
    std::memcpy(l.text + from, text, n);
    // Needed even when nothing was copied, because the padding may have overwritten the line's old
    // terminating zero.
    l.text[from + n] = '\0';
}
