// One file of a run: read, converted on the virtual PC, written.
#pragma once

#include <string>

#include "cli/convert.h"
#include "cli/fault_marks.h"
#include "cli/files.h"

struct Job {
    std::string input;   // "-": standard input
    std::string output;  // "-": standard output
    std::string reveal;  // empty: none
    std::string refused; // why the job must not run (its output is one of the files read); empty: it may
};

// The settings every job of a run shares, and the pattern's and the texture's files.
struct RunSettings {
    ConversionSettings conversion;
    std::string patternPath;
    std::string texturePath;
    Reading reading = Reading::byKind;
};

// Converts one job on the running machine; "" or the fault (without the file's name).
// Writes nothing unless everything succeeded. `input` holds the input's bytes when they
// were read already.
std::string runJob(const Job& job, const RunSettings& run, int stdoutFd, FileBytes* input = nullptr,
                   std::string* warning = nullptr);

// The pattern and texture of the run into `s` (read once a process); "" or the fault.
std::string loadSharedPictures(const RunSettings& run, ConversionSettings& s);

// Whether a run needs the machine's work folder: a driver writes the output, or a PCX
// picture is read (the input's first bytes, when known, tell).
bool needsWorkFolder(const RunSettings& run, const FileBytes* input);
