#include "platform/dos/host_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/dos/dos_call.h"
#include "platform/dos/locate.h"
#include "platform/dos/pending_files.h"

namespace dos::detail {
namespace {

int open_retrying(const std::string& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int open_flags(const OpenMode& mode) {
    // The host's access modes are separate values and not bits to be combined, so reading and
    // writing together need their own case.
    int flags = mode.read && mode.write ? O_RDWR : mode.write ? O_WRONLY : O_RDONLY;
    if (mode.truncate) flags |= O_TRUNC;
    if (mode.append) flags |= O_APPEND;
    return flags | O_CLOEXEC;
}

}  // namespace

int open_handle(const char* dos_path, const OpenMode& mode, int& drive_out) {
    struct Work {
        const char* path;
        const OpenMode& mode;
        int fd = -1, drive = 0;
        bool operator()(Call& call) {
            Location at;
            uint16_t code = locate(path, Target::entry, at);
            drive = at.drive;
            if (code) return fail(call, code, drive);
            std::string_view name = at.name;
            if (name.empty() || name.find_first_of("*?") != std::string_view::npos)
                return fail(call, err_path_not_found, drive);
            std::vector<HostEntry> entries;
            if ((code = list(at, entries))) return fail(call, code, drive);
            int flags = open_flags(mode);
            if (const HostEntry* e = find_entry(entries, name)) {
                if (!e->openable || (mode.write && e->read_only)) return fail(call, err_access_denied, drive);
                std::string host = join(at.host_dir, e->host_name);
                if (Pending* p = pending_at(at.host_dir, e->host_name)) {
                    fd = reopen_pending(*p, flags);
                } else if (mode.truncate && !e->system) {
                    // Emptying a file is writing a new one beside it: the older one stays
                    // until it is complete. Behind a link, the file the link leads to.
                    struct stat st {};
                    std::string final_path = host;
                    char real[PATH_MAX];
                    if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(host.c_str(), real))
                        final_path = real;
                    if (stat(final_path.c_str(), &st) != 0) return fail(call, dos_error_of(errno, true), drive);
                    fd = start_pending(at.host_dir, e->host_name, final_path, flags, static_cast<int>(st.st_mode & 07777));
                    // A file the user may write in a folder where nothing can be created
                    // is written in place, as before: refusing the save would be worse.
                    if (fd < 0 && (errno == EACCES || errno == EPERM)) fd = open_retrying(host, flags);
                } else {
                    fd = open_retrying(host, flags);
                }
            } else {
                if (mode.must_exist) return fail(call, err_file_not_found, drive);
                std::string created = creation_name(name);
                if (created.empty()) return fail(call, err_path_not_found, drive);
                std::string host = join(at.host_dir, created);
                // Never through a name DOS cannot see (a link out of the drive).
                struct stat st {};
                if (lstat(host.c_str(), &st) == 0) return fail(call, dos_error_of(EEXIST, true), drive);
                // A new file too appears only when complete: a killed run leaves no half file.
                fd = start_pending(at.host_dir, created, host, flags, -1);
            }
            if (fd < 0) return fail(call, dos_error_of(errno, mode.write), drive);
            call.ax = static_cast<uint16_t>(fd);
            return true;
        }
    } work{dos_path, mode};
    bool ok = run_call(work);
    drive_out = work.drive;
    if (!ok && work.fd >= 0) {
        // A hook failed a call that had worked: the handle is not the program's.
        note_close(work.fd, false);
        ::close(work.fd);
        return -1;
    }
    return ok ? work.fd : -1;
}

long read_handle(int fd, int drive, void* buffer, std::size_t n) {
    struct Work {
        int fd, drive;
        void* buffer;
        std::size_t n;
        long got = -1;
        bool operator()(Call& call) {
            for (;;) {
                ssize_t r = ::read(fd, buffer, n);
                if (r >= 0) {
                    // Zero is a success and means the end of the file. The whole count is kept
                    // here because AX holds 16 bits: 70000 would show there as 4464.
                    got = static_cast<long>(r);
                    call.ax = static_cast<uint16_t>(r);
                    return true;
                }
                if (errno != EINTR) return fail(call, dos_error_of(errno, false), drive);
            }
        }
    } work{fd, drive, buffer, n};
    return run_call(work) ? work.got : -1;
}

long write_handle(int fd, int drive, const void* buffer, std::size_t n) {
    struct Work {
        int fd, drive;
        const void* buffer;
        std::size_t n;
        long put = 0;
        bool operator()(Call& call) {
            auto* bytes = static_cast<const char*>(buffer);
            std::size_t done = 0;
            while (done < n) {
                ssize_t w = ::write(fd, bytes + done, n - done);
                if (w > 0) {
                    done += static_cast<std::size_t>(w);
                    continue;
                }
                if (w < 0 && errno == EINTR) continue;
                // A full disk is no error to DOS: it writes what fits and says how much.
                if (w == 0 || errno == ENOSPC || errno == EFBIG || errno == EDQUOT) break;
                note_short_write(fd);
                return fail(call, dos_error_of(errno, true), drive);
            }
            if (done < n) note_short_write(fd);
            put = static_cast<long>(done);
            call.ax = static_cast<uint16_t>(done);
            return true;
        }
    } work{fd, drive, buffer, n};
    return run_call(work) ? work.put : -1;
}

long seek_handle(int fd, int drive, long offset, int whence) {
    struct Work {
        int fd, drive;
        long offset;
        int whence;
        long at = -1;
        bool operator()(Call& call) {
            off_t r = ::lseek(fd, offset, whence);
            // A target before the start of the file ends here, since the host refuses it and
            // leaves the position unchanged.
            if (r < 0) return fail(call, dos_error_of(errno, false), drive);
            at = static_cast<long>(r);
            call.ax = static_cast<uint16_t>(r);
            return true;
        }
    } work{fd, drive, offset, whence};
    return run_call(work) ? work.at : -1;
}

bool close_handle(int fd, int drive) {
    struct Work {
        int fd, drive;
        bool closed = false;
        bool operator()(Call& call) {
            closed = true;  // Linux frees the descriptor even when close reports an error
            const bool ok = ::close(fd) == 0 || errno == EINTR;
            const int error = errno;
            note_close(fd, ok);
            if (!ok) return fail(call, dos_error_of(error, true), drive);
            return true;
        }
    } work{fd, drive};
    bool ok = run_call(work);
    if (!work.closed) {  // a hook that failed the call must not leak the handle
        note_close(fd, true);
        ::close(fd);
    }
    return ok;
}

}  // namespace dos::detail
