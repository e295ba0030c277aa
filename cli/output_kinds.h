// What tessarix can write: PNG pictures of the finished screen, and every format of the
// workshop's output table, by name or by the output file's extension.
#pragma once

#include <string>

enum class PngKind { none, colour, grey, mono };

struct OutputKind {
    const char* name;       // as --format takes it
    int format;             // row of the workshop's format table; 0 for PNG
    PngKind png;
    const char* extension;  // of a file made in an output folder
    const char* what;       // for the list; null: the workshop's label
};

// The kind called `name` (as --format takes it), or null.
const OutputKind* outputKindNamed(const std::string& name);
// The kind a file name's extension stands for (case ignored), or null.
const OutputKind* outputKindForFile(const std::string& path);
// The list that --formats prints: name, extension and what it is, one a line.
std::string outputKindList();
