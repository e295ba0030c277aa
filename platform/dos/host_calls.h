// Private to platform/dos: the handle-level DOS calls under the C library's streams
// (functions 3Ch/3Dh open, 3Fh read, 40h write, 42h seek, 3Eh close). Each one goes
// through vector 21h.
#pragma once

#include <cstddef>

namespace dos::detail {

struct OpenMode {
    bool read = false, write = false;
    bool must_exist = false, truncate = false, append = false;
};

// A host file descriptor, or -1 when the call failed.
int open_handle(const char* dos_path, const OpenMode& mode, int& drive_out);
// Bytes moved, or -1 when the call failed. A full disk writes fewer bytes, as DOS does.
long read_handle(int fd, int drive, void* buffer, std::size_t n);
long write_handle(int fd, int drive, const void* buffer, std::size_t n);
long seek_handle(int fd, int drive, long offset, int whence);
bool close_handle(int fd, int drive);

}  // namespace dos::detail
