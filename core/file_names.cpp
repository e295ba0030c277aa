/*
 * Completes a file name in place, building the longer name aside so that the caller's buffer
 * changes only once the length is known to fit.
 */
#include "core/file_names.h"

#include <cstring>
#include <string>

#include "platform/dos/dos.h"

int addDefaultExtension(char* name, const char* extension) {
    if (!name || !extension) return 0;
    if (!dos::split_path(name).ext.empty()) return 0;
    if (extension[0] == '.') ++extension;
    std::size_t n = 0;
    while (n < 3 && extension[n]) ++n;
    const std::string ext(extension, n);
    if (ext.empty()) return 0;
    const std::string longer = std::string(name) + "." + ext;
    if (longer.size() > max_path_chars) return 0;
    // The extra byte is the terminating zero.
    std::memcpy(name, longer.c_str(), longer.size() + 1);
    return 1;
}
