// Running the jobs: worker processes over the machine's cores, each with its own
// virtual PC, taking the next file as they become free; a progress bar on a terminal,
// one line on standard error for each file that fails.
#pragma once

#include <vector>

#include "cli/job.h"

// Exit code: 0 when every job succeeded, 1 when one failed.
int runBatch(const std::vector<Job>& jobs, const RunSettings& run, int workers, bool progress, const char* argv0);

// Whether any job needs the machine's work folder (see needsWorkFolder): its input is
// read or peeked at for the PCX mark.
bool jobsNeedWorkFolder(const std::vector<Job>& jobs, const RunSettings& run);
