// Reading inputs and writing outputs: whole files, standard input and output, and files
// that appear only when complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A file's bytes, shared by what is read out of them: mapped from a regular file (no
// copy, and its pages come in one go), read into memory from a pipe or a terminal.
struct FileBytes {
    const uint8_t* bytes = nullptr;
    std::size_t count = 0;
    std::shared_ptr<const void> owner;  // keeps `bytes` valid

    const uint8_t* data() const { return bytes; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    uint8_t operator[](std::size_t i) const { return bytes[i]; }
    // Bytes already in memory (the first bytes of a file, a test's picture).
    static FileBytes copyOf(std::vector<uint8_t> v);
};

// The whole file ("-": standard input); "" or the fault.
std::string readWholeFile(const std::string& path, FileBytes& out);

// Writes the bytes under a temporary name beside `path` and renames it into place, so
// that a failed write leaves no partial file; "-" writes to `stdoutFd`. "" or the fault.
std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, int stdoutFd);

bool isDirectory(const std::string& path);
// Makes the folder and the ones above it; "" or the fault.
std::string makeFolder(const std::string& path);
// "a/b/name.png" -> "name"; "-" -> "stdin".
std::string stemOf(const std::string& path);
