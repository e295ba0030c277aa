// How much memory converting a picture takes, told from its file's header, and so how
// many workers the machine's memory holds at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bytes a conversion of the file is expected to need at most (its samples, the file's
// pages, the canvas and its levels); a picture whose header cannot be read counts as
// a few times its file.
uint64_t memoryNeed(const std::string& path);

// The memory the machine has for new work (MemAvailable), in bytes; 0 when unknown.
uint64_t availableMemory();

// Workers that fit: at most `wanted`, at least one, as many as hold the largest need.
int workersThatFit(int wanted, uint64_t available, const std::vector<uint64_t>& needs);
