// The 26 drive letters: which host folder each one stands for, its current
// directory, and the current drive.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/dos/dos_call.h"
#include "platform/dos/locate.h"
#include "platform/settings.h"

namespace dos::detail {
namespace {

constexpr int drive_c = 2;

struct DriveMap {
    std::optional<std::string> folder;  // absolute host path as mapped
    std::string root;                   // its real path, found when the drive is used
    std::vector<std::string> cwd;
};

std::array<DriveMap, drive_count> drives;
int current = drive_c;

std::string process_folder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string absolute(const std::string& folder) {
    std::string path = folder.empty() || folder[0] != '/' ? join(process_folder(), folder) : folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool valid(int drive) { return drive >= 0 && drive < drive_count; }

}  // namespace

void reset_drives() {
    drives = {};
    const auto& mapped = settings::get().drives;
    for (int d = 0; d < drive_count; ++d)
        if (mapped[static_cast<std::size_t>(d)]) map_drive(d, *mapped[static_cast<std::size_t>(d)]);
    if (!drives[drive_c].folder) map_drive(drive_c, process_folder());
    current = drive_c;
}

void map_drive(int drive, const std::string& host_folder) {
    if (!valid(drive)) return;
    drives[static_cast<std::size_t>(drive)] = DriveMap{absolute(host_folder), {}, {}};
}

bool drive_mapped(int drive) { return valid(drive) && drives[static_cast<std::size_t>(drive)].folder.has_value(); }

bool drive_exists(int drive) { return valid(drive) && (drive < drive_c || drive_mapped(drive)); }

uint16_t drive_status(int drive) {
    if (!drive_exists(drive)) return err_invalid_drive;
    DriveMap& d = drives[static_cast<std::size_t>(drive)];
    if (!d.folder) return err_not_ready;  // a diskette drive with no disk
    char real[PATH_MAX];
    struct stat st {};
    if (!realpath(d.folder->c_str(), real) || stat(real, &st) != 0 || !S_ISDIR(st.st_mode) ||
        access(real, R_OK | X_OK) != 0)
        return err_not_ready;
    d.root = real;
    return 0;
}

const std::string& drive_root(int drive) { return drives[static_cast<std::size_t>(drive)].root; }

int current_drive_number() { return current; }

void set_current_drive_number(int drive) {
    if (drive_exists(drive)) current = drive;
}

std::vector<std::string>& drive_cwd(int drive) { return drives[static_cast<std::size_t>(drive)].cwd; }

}  // namespace dos::detail
