/*
 * Turns a DOS path into a host folder and, where wanted, a last name in it. locate() picks the
 * drive, joins the path to that drive's current directory, folds "." and "..", then walks from the
 * drive's root and matches each step against a fresh listing. list() reads the folder that
 * locate() found, so it needs a Location from a successful call. host_path() uses both to give one
 * host path, of an existing entry or of a file still to be created.
 */
#include "platform/dos/locate.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "platform/dos/dos_call.h"

namespace dos::detail {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_wildcard(std::string_view part) { return part.find_first_of("*?") != std::string_view::npos; }

// Empty parts are kept: "\A\" gives "", "A" and "". Even an empty path gives one part, so the
// caller can take the last one without a check. The views point into the caller's text.
std::vector<std::string_view> split_parts(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i)
        if (i == path.size() || is_separator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

}  // namespace

uint16_t locate(const char* dos_path, Target target, Location& out) {
    out = Location{};
    out.drive = current_drive_number();
    if (!dos_path) return err_path_not_found;
    std::string_view path(dos_path);
    if (path.size() > max_dos_path) return err_path_not_found;
    if (path.size() >= 2 && path[1] == ':') {
        char letter = to_upper(path.substr(0, 1))[0];
        if (letter < 'A' || letter > 'Z') return err_invalid_drive;
        out.drive = letter - 'A';
        path.remove_prefix(2);
    }
    if (uint16_t status = drive_status(out.drive)) return status;

    std::vector<std::string> dirs;
    // "C:FOO" starts from the drive's current directory, "C:\FOO" from its root. The list is
    // copied, so ".." below does not move the current directory itself.
    if (path.empty() || !is_separator(path[0])) dirs = drive_cwd(out.drive);
    std::vector<std::string_view> parts = split_parts(path);
    if (target == Target::entry) {
        out.name = parts.back();
        parts.pop_back();
    }
    for (std::string_view part : parts) {
        if (part.empty() || part == ".") continue;
        // Folded by text before anything is looked up, so "NONE\..\A" works even when NONE does
        // not exist.
        if (part == "..") {
            if (!dirs.empty()) dirs.pop_back();  // ".." at the root stays there
            continue;
        }
        if (has_wildcard(part)) return err_path_not_found;
        dirs.emplace_back(part);
    }

    // Walk down from the root, so that every step is matched as DOS sees the folder.
    const std::string& root = drive_root(out.drive);
    out.host_dir = root;
    std::vector<HostEntry> entries;
    for (const std::string& dir : dirs) {
        if (!list_folder(out.host_dir, root, entries)) return errno == EIO ? err_read_fault : err_path_not_found;
        const HostEntry* e = find_entry(entries, dir);
        if (!e || !e->is_dir) return err_path_not_found;
        out.host_dir = join(out.host_dir, e->host_name);
        // Copied now, because the next listing clears the entries that e points into.
        out.dirs.push_back(e->dos_name);
    }
    return 0;
}

uint16_t list(const Location& at, std::vector<HostEntry>& out) {
    if (list_folder(at.host_dir, drive_root(at.drive), out)) return 0;
    return errno == EIO ? err_read_fault : err_path_not_found;
}

}  // namespace dos::detail

namespace dos {

std::optional<std::string> host_path(const char* dos_path) {
    using namespace detail;
    Location at;
    if (locate(dos_path, Target::entry, at) != 0) return std::nullopt;
    if (at.name.empty()) return at.host_dir;
    // With Target::entry a last "." or ".." is left in the name unresolved, so the path is located
    // again as a folder to fold it.
    if (at.name == "." || at.name == "..") {
        if (locate(dos_path, Target::folder, at) != 0) return std::nullopt;
        return at.host_dir;
    }
    std::vector<HostEntry> entries;
    if (list(at, entries) != 0) return std::nullopt;
    if (const HostEntry* e = find_entry(entries, at.name)) return join(at.host_dir, e->host_name);
    // A new file gets its cut 8.3 name: "longfilename.text" becomes LONGFILE.TEX. Wildcards are
    // not valid name characters and give "".
    std::string name = creation_name(at.name);
    if (name.empty()) return std::nullopt;
    std::string path = join(at.host_dir, name);
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) return std::nullopt;  // there, but hidden from DOS (a link out)
    return path;
}

}  // namespace dos
