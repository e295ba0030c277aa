// The run time's path splitter and joiner (fnsplit and fnmerge).
#include <string_view>

#include "platform/dos/dos.h"

namespace dos {
namespace {

constexpr std::size_t max_name = 8, max_ext = 4;  // the extension with its dot

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// A path too long for DOS is split whole, not cut: its caller refuses it rather than
// meet a shorter path that names something else.
PathParts split_path(const char* path) {
    PathParts parts;
    if (!path) return parts;
    std::string_view rest(path);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    std::size_t last_separator = rest.find_last_of("\\/");
    std::size_t file_start = last_separator == std::string_view::npos ? 0 : last_separator + 1;
    std::string_view file = rest.substr(file_start);
    if (file == "." || file == "..") {
        // "." and ".." name directories, never a file.
        file_start = rest.size();
        file = {};
    }
    parts.dir = rest.substr(0, file_start);
    std::size_t dot = file.rfind('.');
    std::string_view name = file.substr(0, dot);
    if (dot != std::string_view::npos) parts.ext = file.substr(dot, max_ext);
    parts.name = name.substr(0, max_name);
    return parts;
}

std::string merge_path(const PathParts& parts) {
    std::string path;
    if (!parts.drive.empty()) {
        path += parts.drive[0];
        path += ':';
    }
    path += parts.dir;
    if (!parts.dir.empty() && !is_separator(parts.dir.back())) path += '\\';
    path += parts.name;
    if (!parts.ext.empty()) {
        if (parts.ext[0] != '.') path += '.';
        path += parts.ext;
    }
    return path;
}

}  // namespace dos
