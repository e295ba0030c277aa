#include "platform/dos/pending_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <random>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos::detail {
namespace {

// ".~qmx-PID-RUN-N": the process and a number of its own run, so that a later run with
// the same process number still knows the file is not its own.
constexpr std::string_view data_prefix = ".~qmx-";

std::list<Pending> pendings;
std::map<int, Pending*> by_handle;
unsigned next_number = 0;

const std::string& run_token() {
    static const std::string token = [] {
        std::random_device random;
        char text[16];
        std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
        return std::string(text);
    }();
    return token;
}

std::string folder_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string new_data_path(const std::string& folder) {
    return join(folder, std::string(data_prefix) + std::to_string(getpid()) + "-" + run_token() + "-" +
                            std::to_string(++next_number));
}

int open_retrying(const std::string& path, int flags, mode_t mode) {
    int fd;
    do fd = ::open(path.c_str(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void forget(Pending& p) {
    for (auto it = by_handle.begin(); it != by_handle.end();)
        it = it->second == &p ? by_handle.erase(it) : std::next(it);
    for (auto it = pendings.begin(); it != pendings.end(); ++it)
        if (&*it == &p) {
            pendings.erase(it);
            return;
        }
}

void drop(Pending& p) {
    ::unlink(p.data_path.c_str());
    forget(p);
}

// The new data takes the name. Never over anything but a plain file: a device, a
// folder or a link put there meanwhile is left alone and the new data dropped.
void commit(Pending& p) {
    struct stat st {};
    bool replaceable = lstat(p.final_path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
    if (!replaceable || ::rename(p.data_path.c_str(), p.final_path.c_str()) != 0) ::unlink(p.data_path.c_str());
    forget(p);
}

bool settled_now(const Pending& p) { return p.open_handles == 0 && !p.failed && !p.held; }

}  // namespace

Pending* pending_at(const std::string& dir, const std::string& name) {
    for (Pending& p : pendings)
        if (p.dir == dir && p.name == name) return &p;
    return nullptr;
}

int start_pending(const std::string& dir, const std::string& name, const std::string& final_path, int flags,
                  int older_mode) {
    std::string data = new_data_path(folder_of(final_path));
    int fd = open_retrying(data, (flags & ~O_TRUNC) | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    // The new file keeps the permissions of the one it replaces.
    if (older_mode >= 0) fchmod(fd, static_cast<mode_t>(older_mode));
    pendings.push_back(Pending{dir, name, final_path, data, 1, false, false});
    by_handle[fd] = &pendings.back();
    return fd;
}

int reopen_pending(Pending& p, int flags) {
    int fd = open_retrying(p.data_path, flags | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    if (flags & O_TRUNC) p.failed = p.held = false;
    ++p.open_handles;
    by_handle[fd] = &p;
    return fd;
}

void note_short_write(int fd) {
    if (auto it = by_handle.find(fd); it != by_handle.end()) it->second->failed = true;
}

void note_close(int fd, bool ok) {
    auto it = by_handle.find(fd);
    if (it == by_handle.end()) return;
    Pending& p = *it->second;
    by_handle.erase(it);
    --p.open_handles;
    if (!ok) p.failed = true;
}

void remove_pending(Pending& p) { drop(p); }

bool rename_pending(Pending& p, const std::string& dir, const std::string& name) {
    std::string final_path = join(dir, name);
    std::string data = p.data_path;
    if (folder_of(data) != dir) {
        data = new_data_path(dir);
        if (::rename(p.data_path.c_str(), data.c_str()) != 0) return false;
    }
    p.dir = dir;
    p.name = name;
    p.final_path = final_path;
    p.data_path = data;
    return true;
}

void overlay_pending(const std::string& dir, std::vector<HostEntry>& entries) {
    for (const Pending& p : pendings) {
        if (p.dir != dir) continue;
        HostEntry* e = nullptr;
        for (HostEntry& each : entries)
            if (each.host_name == p.name) e = &each;
        if (!e) {
            entries.emplace_back();
            e = &entries.back();
            e->host_name = p.name;
        }
        struct stat st {};
        stat(p.data_path.c_str(), &st);
        e->is_dir = e->system = e->read_only = false;
        e->openable = true;
        e->hidden = p.name[0] == '.';
        e->size = static_cast<uint64_t>(st.st_size);
        e->mtime = st.st_mtime;
    }
}

bool is_pending_data(const std::string& dir, const char* host_name) {
    // Only a name of exactly this layer's form: "PID-RUN-N" after the prefix.
    std::string_view name(host_name);
    if (name.substr(0, data_prefix.size()) != data_prefix) return false;
    name.remove_prefix(data_prefix.size());
    const auto digits = [](std::string_view part, bool hex) {
        return !part.empty() && part.size() <= 10 &&
               std::all_of(part.begin(), part.end(), [hex](char c) { return std::isdigit(static_cast<unsigned char>(c)) ||
                                                                             (hex && c >= 'a' && c <= 'f'); });
    };
    const auto first = name.find('-'), second = name.find('-', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    const std::string_view pid_part = name.substr(0, first), run_part = name.substr(first + 1, second - first - 1),
                           number_part = name.substr(second + 1);
    if (!digits(pid_part, false) || run_part.size() != 8 || !digits(run_part, true) || !digits(number_part, false))
        return false;
    const long pid = std::strtol(std::string(pid_part).c_str(), nullptr, 10);
    if (pid == getpid() && run_part == run_token()) return true;
    // Another process's: removed when that process has gone (or is this one, in a
    // later run under the same number).
    const bool gone = pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (gone) ::unlink(join(dir, host_name).c_str());
    return true;
}

}  // namespace dos::detail

namespace dos {

void settle_files() {
    using namespace detail;
    for (auto it = pendings.begin(); it != pendings.end();) {
        Pending& p = *it++;
        if (settled_now(p)) commit(p);
    }
}

void end_files() {
    using namespace detail;
    // What the program finished writing takes its name; a file still open or whose
    // writing failed never does, as after a power cut.
    for (auto it = pendings.begin(); it != pendings.end();) {
        Pending& p = *it++;
        if (p.open_handles == 0 && !p.failed) commit(p);
        else drop(p);
    }
    by_handle.clear();
}

}  // namespace dos
