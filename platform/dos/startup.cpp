// Setting DOS up, and the program file's name as DOS gives it to the program (argv[0]).
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/dos/dos_call.h"
#include "platform/dos/find_private.h"
#include "platform/dos/locate.h"
#include "platform/host/host.h"

namespace dos {

using namespace detail;

namespace {

constexpr int drive_z = 25, drive_d = 3;
constexpr int argv0_from_major = 3;  // DOS 2 gives a program no argv[0]

std::string argv0;

// A relative path made absolute; as it is when the process's folder cannot be read.
std::string from_process_folder(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::optional<std::string> here = process_folder();
    return here ? join(*here, path) : path;
}

// The host path of the program file: as given, or found on PATH as the shell did.
std::string program_host_path(const std::string& given) {
    if (given.find('/') != std::string::npos) return from_process_folder(given);
    if (const char* path = std::getenv("PATH")) {
        std::string_view dirs(path);
        while (true) {
            auto colon = dirs.find(':');
            std::string dir(dirs.substr(0, colon));
            std::string candidate = dir.empty() ? given : join(dir, given);
            if (access(candidate.c_str(), X_OK) == 0) return from_process_folder(candidate);
            if (colon == std::string_view::npos) break;
            dirs.remove_prefix(colon + 1);
        }
    }
    return from_process_folder(given);
}

// The DOS name of a host entry in a folder of the drive, "" when DOS cannot see it.
std::string dos_name_in(const std::string& folder, const std::string& root, const std::string& host_name) {
    std::vector<HostEntry> entries;
    if (list_folder(folder, root, entries))
        for (const HostEntry& e : entries)
            if (e.host_name == host_name) return e.dos_name;
    return "";
}

// "C:\BUILD\QMX_DEMO.EXE" for the file `name` in `dir` on a drive whose folder is
// `root`; nothing when the drive does not contain it or the path would be too long.
std::optional<std::string> dos_path_on(int drive, const std::string& root, const std::string& dir,
                                       const std::string& name) {
    if (!inside(dir, root)) return std::nullopt;
    std::string path = std::string(1, static_cast<char>('A' + drive)) + ":";
    std::string host = root;
    std::string_view rest = std::string_view(dir).substr(root == "/" ? 0 : root.size());
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        if (rest.empty()) break;
        std::string part(rest.substr(0, rest.find('/')));
        rest.remove_prefix(part.size());
        std::string shown = dos_name_in(host, root, part);
        if (shown.empty()) return std::nullopt;
        path += "\\" + shown;
        host = join(host, part);
    }
    std::string shown = dos_name_in(dir, root, name);
    if (shown.empty()) shown = creation_name(name).empty() ? to_upper(name) : creation_name(name);
    path += "\\" + shown;
    if (path.size() > max_dos_path) return std::nullopt;
    return path;
}

// Z: when it is free, else the last free letter: the drive that takes the program's folder.
int spare_drive() {
    for (int d = drive_z; d >= drive_d; --d)
        if (!drive_mapped(d)) return d;
    return drive_z;
}

std::string find_argv0(const char* host_argv0) {
    if (!host_argv0 || !*host_argv0) return "";
    std::string file = program_host_path(host_argv0);
    auto slash = file.rfind('/');
    std::string dir = slash == 0 ? "/" : file.substr(0, slash), name = file.substr(slash + 1);
    char real[PATH_MAX];
    if (realpath(dir.c_str(), real)) dir = real;
    // The file that runs is the one its DOS path names, whatever else the folder holds.
    keep_own_name(dir, name);
    for (int d = 0; d < drive_count; ++d) {
        if (!drive_mapped(d) || drive_status(d) != 0) continue;
        if (auto path = dos_path_on(d, drive_root(d), dir, name)) return *path;
    }
    int d = spare_drive();
    map_drive(d, dir);
    if (drive_status(d) == 0)
        if (auto path = dos_path_on(d, drive_root(d), dir, name)) return *path;
    return std::string(1, static_cast<char>('A' + d)) + ":\\" + to_upper(name);
}

}  // namespace

std::string init(const char* host_argv0) {
    reset_vectors();
    // What an earlier start of the PC (a test's) finished takes its name first.
    end_files();
    // Whenever the program waits, what it finished writing meanwhile takes its name.
    host::set_wait_handler(settle_files);
    forget_aliases();
    forget_searches();
    std::string problem = reset_drives();
    std::string path = find_argv0(host_argv0);
    // Once the program file has its name: what a run killed or crashing left beside its
    // files goes at the next start (in other folders when they are first looked at).
    for (int d = 0; d < drive_count; ++d) {
        std::vector<HostEntry> entries;
        if (drive_mapped(d) && drive_status(d) == 0) list_folder(drive_root(d), drive_root(d), entries);
    }
    argv0 = version_major() >= argv0_from_major ? path : "";
    return problem;
}

const std::string& program_argv0() { return argv0; }

}  // namespace dos
