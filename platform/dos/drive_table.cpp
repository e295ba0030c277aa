// The 26 drive letters: which host folder each one stands for, its current
// directory, and the current drive.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <optional>

#include "platform/dos/dos_call.h"
#include "platform/dos/locate.h"
#include "platform/settings.h"

namespace dos::detail {
namespace {

constexpr int drive_c = 2;

// An empty `folder` marks an unmapped letter. `root` can be relied on once drive_status has
// answered 0, because that is where realpath fills it in. `cwd` holds one directory name per
// element, and an empty list is the drive's root directory.
struct DriveMap {
    std::optional<std::string> folder;  // absolute host path as mapped
    std::string root;                   // its real path, found when the drive is used
    std::vector<std::string> cwd;
};

std::array<DriveMap, drive_count> drives;
int current = drive_c;

// A relative folder when the process's own folder cannot be read: nothing, never a
// guess such as the host's root.
std::optional<std::string> absolute(const std::string& folder) {
    std::string path = folder;
    // An empty folder counts as relative too. The loop below strips trailing slashes, so
    // "/srv/c//" becomes "/srv/c", while "/" keeps its one character.
    if (folder.empty() || folder[0] != '/') {
        std::optional<std::string> here = process_folder();
        if (!here) return std::nullopt;
        path = join(*here, folder);
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool valid(int drive) { return drive >= 0 && drive < drive_count; }

}  // namespace

std::optional<std::string> process_folder() {
    char buffer[PATH_MAX];
    // On Linux getcwd can succeed with a text that does not begin with '/' when the folder lies
    // outside the process's root; such a text is no usable path.
    if (!getcwd(buffer, sizeof buffer) || buffer[0] != '/') return std::nullopt;
    return std::string(buffer);
}

std::string reset_drives() {
    drives = {};
    current = drive_c;
    std::string problem;
    const auto& mapped = settings::get().drives;
    // A bad mapping does not stop the loop: the other letters are still mapped, and the first
    // problem found is the one reported.
    for (int d = 0; d < drive_count; ++d) {
        const auto& folder = mapped[static_cast<std::size_t>(d)];
        if (folder && !map_drive(d, *folder) && problem.empty())
            problem = "QMX_DRIVE_" + std::string(1, static_cast<char>('A' + d)) + "=" + *folder +
                      " is not understood: the folder it is relative to cannot be read; give a full path";
    }
    if (!drives[drive_c].folder) {
        std::optional<std::string> here = process_folder();
        // Copied at once, before a later library call can change errno; the message below picks
        // its wording from it.
        const int error = errno;
        if (here) map_drive(drive_c, *here);
        else if (problem.empty())
            problem = std::string("drive C: has no folder: the folder the program was started in ") +
                      (error == ENOENT                            ? "has been removed"
                       : error == ERANGE || error == ENAMETOOLONG ? "has a path too long to read"
                                                                  : std::string("cannot be read (") + std::strerror(error) + ")") +
                      "; set QMX_DRIVE_C to a folder";
    }
    return problem;
}

bool map_drive(int drive, const std::string& host_folder) {
    if (!valid(drive)) return false;
    std::optional<std::string> folder = absolute(host_folder);
    if (!folder) return false;
    // The whole entry is replaced, so a remapped drive starts again in its root directory and with
    // no resolved root. Whether the folder exists is not tested here but in drive_status.
    drives[static_cast<std::size_t>(drive)] = DriveMap{*folder, {}, {}};
    return true;
}

bool drive_mapped(int drive) { return valid(drive) && drives[static_cast<std::size_t>(drive)].folder.has_value(); }

// A and B (0 and 1) exist even when unmapped, like diskette drives without a disk; from C on a
// letter exists once it is mapped.
bool drive_exists(int drive) { return valid(drive) && (drive < drive_c || drive_mapped(drive)); }

uint16_t drive_status(int drive) {
    if (!drive_exists(drive)) return err_invalid_drive;
    DriveMap& d = drives[static_cast<std::size_t>(drive)];
    if (!d.folder) return err_not_ready;  // a diskette drive with no disk
    char real[PATH_MAX];
    struct stat st {};
    // Tested afresh on every call, so a folder that was removed or became unreadable after mapping
    // turns the drive not ready. Both read and search permission are needed, to list the folder
    // and to reach its entries.
    if (!realpath(d.folder->c_str(), real) || stat(real, &st) != 0 || !S_ISDIR(st.st_mode) ||
        access(real, R_OK | X_OK) != 0)
        return err_not_ready;
    d.root = real;
    return 0;
}

// No range check here: the caller must pass a valid drive, and drive_status must have answered 0
// for it, or the text is empty or out of date.
const std::string& drive_root(int drive) { return drives[static_cast<std::size_t>(drive)].root; }

int current_drive_number() { return current; }

void set_current_drive_number(int drive) {
    if (drive_exists(drive)) current = drive;
}

std::vector<std::string>& drive_cwd(int drive) { return drives[static_cast<std::size_t>(drive)].cwd; }

}  // namespace dos::detail
