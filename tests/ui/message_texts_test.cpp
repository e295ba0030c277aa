// Every line of every numbered message, question and notice, as the user must read it
// (trailing spaces included; null where the box leaves the line empty).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ui/messages.h"

namespace {

using Lines = std::array<const char*, 4>;

// The place in the table is the message number, so an entry inserted or moved shifts the
// expectation for all that follow. An entry missing at the end would leave null lines rather than
// fail to compile. The letters in "ddddxdddd" are compared as they stand, like the other text.
const Lines message_texts[message_count] = {
    {nullptr, "There is not enough  ", "memory to do this  ", nullptr},
    {nullptr, "Error. Unable to  ", "open that file  ", nullptr},
    {"Error. Unable to  ", "write the file.  ", "Disk may be full  ", nullptr},
    {nullptr, "Error. Unable to  ", "create that file  ", nullptr},
    {"Error. This file is  ", "incomplete or has  ", "been corrupted  ", nullptr},
    {"Error. The information  ", "in this file does  ", "not make sense  ", nullptr},
    {"Error. Unable to access  ", "a temporary file  ", "that has been created  ", nullptr},
    {"Error. This PCX file has  ", "a resolution of ddddxdddd ", "which is not supported", nullptr},
    {"Error. This PCX file  ", "cannot be displayed  ", "with your video adapter  ", nullptr},
    {"Error. That file does  ", "not appear to be a  ", "PCX file  ", nullptr},
    {"Error. That file is a  ", "PCC file, which is  ", "not supported  ", nullptr},
    {"Warning: This file has  ", "more colors than can  ", "be displayed, so some  ", "colors have been changed  "},
    {"Error. Unable to  ", "save your options  ", "to disk", nullptr},
    {nullptr, "There is nothing  ", "to save  ", nullptr},
    {"No changes have been  ", "made since the last  ", "time you saved  ", "your work  "},
    {"There is nothing  ", "to convert into  ", "a Tessarix  ", nullptr},
    {nullptr, "Text cannot be drawn  ", "in that color  ", nullptr},
    {"You must first select  ", "an object to perform  ", "this operation  ", nullptr},
    {"The number of levels  ", "must be a number  ", "between 2 and 40  ", nullptr},
    {nullptr, "3D Effects do not  ", "work on text  ", nullptr},
    {"This cannot be converted  ", "successfully because the  ", "levels are too great  ", nullptr},
    {"There does not appear  ", "to be any LPT ports  ", "or COM ports in your  ", "computer  "},
    {"The selected LPT or COM  ", "port apparently does  ", "not exist in your  ", "computer  "},
    {nullptr, "Printing complete  ", nullptr, nullptr},
    {nullptr, "The file was NOT  ", "successfully printed  ", nullptr},
    {nullptr, "User aborted, so  ", "output is not complete  ", nullptr},
    {"The selected output  ", "format can only be  ", "sent to disk  ", nullptr},
    {"The number of sides  ", "must be a number  ", "between 3 and 40  ", nullptr},
    {"The angle must  ", "be a number  ", "between 0 and 359  ", nullptr},
    {"The arrangement of  ", "\"relative\" levels in  ", "this Tessarix may  ", "pose a problem"},
    {"This file has a  ", "format from a previous  ", "version and cannot  ", "be loaded  "},
    {nullptr, "Error. Unable to load  ", "one or more fonts.  ", nullptr},
};

const Lines question_texts[question_count] = {
    {nullptr, nullptr, "Save Current Drawing?  ", nullptr},
    {"Use PCX file's color  ", "palette?  Doing so may  ", "make menus difficult  ", "to read.  "},
    {nullptr, nullptr, "Overwrite existing file?  ", nullptr},
    {nullptr, "Delete the  ", "selected object?  ", nullptr},
    {"The printer is not  ", "not responding  ", nullptr, "Continue?"},
    {nullptr, "Save changes to  ", "disk to make them   ", "permanent?  "},
    {nullptr, "Exit", "Tessarix Workshop?  ", nullptr},
};

// Notices have two lines instead of four. The space before "One moment..." is part of the expected
// text.
const std::array<const char*, 2> notice_texts[notice_count] = {
    {"Saving to disk.", " One moment..."},
    {"Organizing data.", " One moment..."},
    {"Press any key", "to continue."},
};

// Makes a line comparable and printable even when it is null. The quotes make trailing spaces
// visible in a failure and keep an empty string, shown as a pair of quotes, apart from a null,
// shown as the bare word none. Comparing the resulting strings also checks the characters, where
// EXPECT_EQ on two char pointers would compare addresses.
std::string shown(const char* line) { return line ? std::string("\"") + line + "\"" : "none"; }

// Needs no booted machine, since the texts are fetched by number and nothing is drawn.
TEST(NumberedTexts, EveryLineReadsAsWritten) {
    for (int n = 0; n < message_count; ++n)
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(shown(message_line(n, line)), shown(message_texts[n][static_cast<std::size_t>(line)]))
                << "message " << n << " line " << line;
    // Questions are numbered from 0 on their own, apart from the messages, so question 0 and
    // message 0 are different texts.
    for (int n = 0; n < question_count; ++n)
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(shown(question_line(n, line)), shown(question_texts[n][static_cast<std::size_t>(line)]))
                << "question " << n << " line " << line;
    // The inner loop stops at 2, the size of a notice's array; a third turn would read past its
    // end.
    for (int n = 0; n < notice_count; ++n)
        for (int line = 0; line < 2; ++line)
            EXPECT_EQ(shown(notice_line(n, line)), shown(notice_texts[n][static_cast<std::size_t>(line)]))
                << "notice " << n << " line " << line;
}

}  // namespace
