// The title lines (first lines) of the thirteen help texts as shipped, by number.
#pragma once

#include <iterator>

inline const char* const help_titles[] = {
    "Intro to Tessarix Workshop ",   "Ordering Tessarix Workshop ", "How to See Tessarixes ",
    "General Set Up ",               "Import a PCX File ",          "Print a File ",
    "How to Use this Demo Program ", "Drawing Demo ",               "Color Map Options ",
    "Start a New Drawing ",          "Making Tessarixes ",          "Saving Drawings to Disk ",
    "Loading Drawings from Disk ",
};
static_assert(std::size(help_titles) == 13);
