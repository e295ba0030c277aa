// Moving stereograms: every input a frame of one animated PNG or GIF, whose dots stay
// where the depth does not move.
#pragma once

#include <string>
#include <vector>

#include "cli/job.h"

// Whether the output is a GIF (by its extension).
bool isGifName(const std::string& path);

// Converts the frames into `output`; the exit code (0, or 1 after one line on standard
// error, with nothing written).
int runAnimation(const std::vector<std::string>& frames, const std::string& output, const RunSettings& run, int fps,
                 const char* argv0);
