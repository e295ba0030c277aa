// Reading inputs and writing outputs: whole files, standard input and output, and files
// that appear only when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file ("-": standard input); "" or the fault.
std::string readWholeFile(const std::string& path, std::vector<uint8_t>& out);

// Writes the bytes under a temporary name beside `path` and renames it into place, so
// that a failed write leaves no partial file; "-" writes to `stdoutFd`. "" or the fault.
std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, int stdoutFd);

bool isDirectory(const std::string& path);
// Makes the folder and the ones above it; "" or the fault.
std::string makeFolder(const std::string& path);
// "a/b/name.png" -> "name"; "-" -> "stdin".
std::string stemOf(const std::string& path);
