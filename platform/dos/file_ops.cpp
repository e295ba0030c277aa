// Deleting and renaming files (functions 41h and 56h).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/dos_call.h"
#include "platform/dos/locate.h"
#include "platform/dos/pending_files.h"

namespace dos {

using namespace detail;

namespace {

// Wildcards and the two dot names are refused, so that a delete or rename acts on a single named
// entry.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("*?") == std::string::npos;
}

// The entry a path names, with its folder's location; 0 or the DOS error code.
uint16_t find_named(const char* path, Location& at, HostEntry& entry) {
    // `at` belongs to the caller because its drive is needed for fail even when the lookup goes
    // wrong.
    if (uint16_t code = locate(path, Target::entry, at)) return code;
    if (!plain_name(at.name)) return err_file_not_found;
    std::vector<HostEntry> entries;
    if (uint16_t code = list(at, entries)) return code;
    const HostEntry* e = find_entry(entries, at.name);
    if (!e) return err_file_not_found;
    // Copied out, since `e` points into `entries`, which is gone when the function returns.
    entry = *e;
    return 0;
}

}  // namespace

bool remove(const char* path) {
    struct Work {
        const char* path;
        bool operator()(Call& call) {
            Location at;
            HostEntry e;
            if (uint16_t code = find_named(path, at, e)) return fail(call, code, at.drive);
            // A device is no file of the disk: DOS refuses to delete it.
            if (e.is_dir || e.read_only || e.system) return fail(call, err_access_denied, at.drive);
            if (Pending* p = pending_at(at.host_dir, e.host_name)) {
                remove_pending(*p);
                return true;
            }
            if (::unlink(join(at.host_dir, e.host_name).c_str()) != 0)
                return fail(call, dos_error_of(errno, true), at.drive);
            return true;
        }
    } work{path};
    return run_call(work);
}

bool rename(const char* from, const char* to) {
    struct Work {
        const char* from;
        const char* to;
        bool operator()(Call& call) {
            Location src, dst;
            HostEntry e;
            if (uint16_t code = find_named(from, src, e)) return fail(call, code, src.drive);
            if (e.system) return fail(call, err_access_denied, src.drive);
            Pending* p = pending_at(src.host_dir, e.host_name);
            // A file being written whose rename failed keeps its data for the program's
            // next step (deleting it, as a writer does) instead of taking its name.
            if (p) p->held = true;
            if (uint16_t code = locate(to, Target::entry, dst)) return fail(call, code, dst.drive);
            if (dst.drive != src.drive) return fail(call, err_not_same_device, dst.drive);
            if (!plain_name(dst.name)) return fail(call, err_path_not_found, dst.drive);
            // A folder keeps its place; only files move between folders, as in DOS.
            if (e.is_dir && dst.host_dir != src.host_dir) return fail(call, err_access_denied, dst.drive);
            std::vector<HostEntry> entries;
            if (uint16_t code = list(dst, entries)) return fail(call, code, dst.drive);
            std::string name = creation_name(dst.name);
            if (name.empty()) return fail(call, err_path_not_found, dst.drive);
            std::string target = join(dst.host_dir, name);
            struct stat st {};
            if (find_entry(entries, dst.name) || lstat(target.c_str(), &st) == 0)
                return fail(call, err_access_denied, dst.drive);
            if (p) {
                if (!rename_pending(*p, dst.host_dir, name)) return fail(call, dos_error_of(errno, true), dst.drive);
                p->held = false;
                return true;
            }
            if (::rename(join(src.host_dir, e.host_name).c_str(), target.c_str()) != 0)
                return fail(call, dos_error_of(errno, true), dst.drive);
            return true;
        }
    } work{from, to};
    return run_call(work);
}

}  // namespace dos
