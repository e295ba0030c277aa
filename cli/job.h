// One file of a run: read, converted on the virtual PC, written.
#pragma once

#include <string>

#include "cli/convert.h"

struct Job {
    std::string input;   // "-": standard input
    std::string output;  // "-": standard output
    std::string reveal;  // empty: none
};

// The settings every job of a run shares, and the pattern's file.
struct RunSettings {
    ConversionSettings conversion;
    std::string patternPath;
};

// Converts one job on the running machine; "" or the fault (without the file's name).
// Writes nothing unless everything succeeded.
std::string runJob(const Job& job, const RunSettings& run, int stdoutFd);
