// Current drive, per-drive current directories and drive readiness (functions 0Eh,
// 19h, 3Bh, 47h).
#include <cstring>

#include "platform/dos/dos_call.h"
#include "platform/dos/locate.h"

namespace dos {

using namespace detail;

int current_drive() {
    struct Work {
        // Starts with the table's value, so there is still an answer when a hook handles the call
        // without running this service.
        int drive = current_drive_number();
        bool operator()(Call& call) {
            drive = current_drive_number();
            call.ax = static_cast<uint16_t>(drive);
            return true;
        }
    } work;
    run_call(work);
    return work.drive;
}

int set_current_drive(int drive) {
    struct Work {
        int drive;
        bool operator()(Call& call) {
            set_current_drive_number(drive);  // a letter that does not exist is ignored
            call.ax = drive_count;
            return true;
        }
    } work{drive};
    run_call(work);
    return drive_count;
}

bool drive_ready(int drive) {
    struct Work {
        int drive;
        bool ready = false;
        bool operator()(Call&) {
            // The status is kept as a result and not passed to fail, so asking about an empty
            // drive does not raise a critical error.
            ready = drive_status(drive) == 0;
            return true;
        }
    } work{drive};
    return run_call(work) && work.ready;
}

bool current_directory(int drive, char* out, std::size_t out_size) {
    // Cleared before the call, so that every failure below leaves the caller an empty string.
    if (out && out_size > 0) out[0] = '\0';
    struct Work {
        int drive;
        std::string text;
        bool operator()(Call& call) {
            if (drive < 0 || drive > drive_count) return fail(call, err_invalid_drive, -1);
            // The caller counts from 1 with 0 for the current drive: 3 becomes index 2, which is
            // C. That is why drive_count itself is still accepted above.
            int d = drive == 0 ? current_drive_number() : drive - 1;
            if (uint16_t status = drive_status(d)) return fail(call, status, d);
            // GAMES and SAVE give GAMES\SAVE, without a drive letter or leading backslash; the
            // root directory gives an empty text.
            for (const std::string& dir : drive_cwd(d)) text += (text.empty() ? "" : "\\") + dir;
            return true;
        }
    } work{drive, {}};
    // The 1 is for the closing NUL: a text of 10 characters needs 11 bytes. A buffer that is too
    // small fails the function and nothing is cut short.
    if (!run_call(work) || !out || work.text.size() + 1 > out_size) return false;
    std::memcpy(out, work.text.c_str(), work.text.size() + 1);
    return true;
}

bool change_directory(const char* path) {
    struct Work {
        const char* path;
        bool operator()(Call& call) {
            if (!path || !*path) return fail(call, err_path_not_found, -1);
            Location at;
            if (uint16_t code = locate(path, Target::folder, at)) return fail(call, code, at.drive);
            // Changes the directory of the drive the path names, which need not be the current
            // one; the current drive stays as it is. A failed locate returns earlier and leaves
            // the old directory in place.
            drive_cwd(at.drive) = at.dirs;
            return true;
        }
    } work{path};
    return run_call(work);
}

}  // namespace dos
