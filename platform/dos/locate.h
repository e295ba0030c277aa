// Private to platform/dos: the drive table and the way a DOS path finds its host
// folder (drive letter, per-drive current directory, "..", case-free names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/names.h"

namespace dos::detail {

constexpr int drive_count = 26;
constexpr std::size_t max_dos_path = 80;  // longer paths are refused, never cut

// Drives from the settings; C: is the process's current folder unless mapped. Returns
// the line that names the problem when a drive cannot be given its folder (the
// process's folder has gone and C: or a relative folder needs it), else "".
std::string reset_drives();
// False when `host_folder` is relative and the process's folder cannot be read.
bool map_drive(int drive, const std::string& host_folder);
// The process's current folder; nothing when it has gone or its path is too long.
std::optional<std::string> process_folder();
bool drive_mapped(int drive);
// A: and B: always exist (maybe without a disk); C: to Z: when mapped.
bool drive_exists(int drive);
// 0 when the drive can be used, else err_invalid_drive or err_not_ready.
uint16_t drive_status(int drive);
// The real path of the drive's folder (valid after drive_status gave 0).
const std::string& drive_root(int drive);

int current_drive_number();
void set_current_drive_number(int drive);
// DOS names from the root down to the drive's current directory.
std::vector<std::string>& drive_cwd(int drive);

enum class Target {
    entry,   // the last part names something in a folder (file, pattern, new name)
    folder,  // the whole path names a folder
};
struct Location {
    int drive = 0;
    std::vector<std::string> dirs;  // DOS names from the root down to the folder
    std::string host_dir;           // the folder on the host
    std::string name;               // Target::entry: the last part as given
};
// 0, or the DOS error code when the path is too long, its drive is unusable or a
// folder on the way does not exist.
uint16_t locate(const char* dos_path, Target target, Location& out);

// The folder's entries; 0 or the DOS error code.
uint16_t list(const Location& at, std::vector<HostEntry>& out);

}  // namespace dos::detail
