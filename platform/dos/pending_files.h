// Private to platform/dos: files written beside their names. A file the program creates
// or empties is written to a hidden host file in the folder of the file it replaces, and
// takes its name only once the program is done with it, so that a kill, a crash or a
// failed write at any moment leaves the older file (or none) under the name.
//
// Through DOS the name shows the new data from the open on: it is read back, seeked,
// renamed and deleted as the program's file. Deleting or renaming it away uncovers the
// older file again; nothing of the older file changes until the new one is settled.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/names.h"

namespace dos::detail {

// A file being written, known by its DOS folder and its name there.
struct Pending {
    std::string dir, name;   // where DOS sees it: host folder and host name
    std::string final_path;  // the host file it replaces or becomes (the file behind a link)
    std::string data_path;   // the hidden host file that holds its data meanwhile
    int open_handles = 0;
    bool failed = false;     // a write or a close failed: the older file stays
    bool held = false;       // a rename of it failed: left to the program's next step
};

// The file being written under `name` in `dir`, or null.
Pending* pending_at(const std::string& dir, const std::string& name);

// Starts writing `name` in `dir`, which becomes or replaces `final_path`: opens a new
// hidden file beside `final_path` with `flags`, with the permission bits `older_mode`
// of the file it replaces (-1: none, a new file). A host descriptor, or -1 with errno set.
int start_pending(const std::string& dir, const std::string& name, const std::string& final_path, int flags,
                  int older_mode);
// Opens the data of a file being written again; with O_TRUNC its writing starts over.
int reopen_pending(Pending& p, int flags);

// What happens on a handle: a write that did not put every byte, and the close.
void note_short_write(int fd);
void note_close(int fd, bool ok);

// Deletes the file being written; the older file under its name, if any, is seen again.
void remove_pending(Pending& p);
// Moves it to `name` in `dir`; false with errno set when the host refuses.
bool rename_pending(Pending& p, const std::string& dir, const std::string& name);

// The listing of `dir` as DOS sees it: a file being written shows its new data's size
// and time, under a name of its own when it replaces nothing.
void overlay_pending(const std::string& dir, std::vector<HostEntry>& entries);

// True for the hidden files this layer writes; those a run that has ended left behind
// (killed, crashed) are removed as they are met.
bool is_pending_data(const std::string& dir, const char* host_name);

}  // namespace dos::detail
