// Private to platform/dos: how host names appear to DOS (8.3 names and aliases such as
// LONGNA~1.PCX, stable for the run) and the listing of a host folder in DOS terms.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace dos::detail {

bool valid_name_char(char c);
std::string to_upper(std::string_view text);
// A host name DOS can show as it is (upper-cased): ≤ 8 + ≤ 3 valid characters.
bool fits_8_3(std::string_view host_name);
// The 8.3 name DOS makes of a name a program gives (upper case, parts cut at 8 and 3
// characters), or "" when it is not a valid DOS name.
std::string creation_name(std::string_view component);

struct HostEntry {
    std::string host_name;
    std::string dos_name;
    bool is_dir = false, hidden = false, read_only = false;
    bool system = false;    // not a plain file: a device, a pipe or a socket
    bool openable = false;  // a plain file or a device (pipes and sockets are not)
    uint64_t size = 0;
    std::time_t mtime = 0;
};

// The entries of a host folder (without "." and ".."), in order of their DOS names.
// Symbolic links that lead outside `root` are left out. False, with errno set, when
// the folder cannot be read.
bool list_folder(const std::string& host_dir, const std::string& root, std::vector<HostEntry>& out);

// The entry a DOS name component means: its DOS name or alias, the host name without
// regard to case, or the 8.3 name DOS would cut it to.
const HostEntry* find_entry(const std::vector<HostEntry>& entries, std::string_view component);

// dir + "/" + name, without doubling the slash of "/".
std::string join(const std::string& dir, std::string_view name);

// True when `path` (a real path) is `root` or lies inside it.
bool inside(const std::string& path, const std::string& root);

void forget_aliases();

// Gives the host file `host_name` in `host_dir` its own 8.3 name for the run, before
// another host name that differs from it only in case can take it (the program file).
void keep_own_name(const std::string& host_dir, const std::string& host_name);

}  // namespace dos::detail
