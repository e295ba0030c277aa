/*
 * Turns the contents of a host folder into the entries a DOS program sees, and matches the names a
 * program gives against them. A listing reads the folder, drops the layer's own data files and
 * links that leave the root, lays files still being written over the result, and only then hands
 * out 8.3 names. Aliases sit in one table per folder that outlasts a single listing, so the name a
 * file gets depends on earlier listings as well as on its neighbours. That table is global and has
 * no lock, so listings must run one at a time.
 */
#include "platform/dos/names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "platform/dos/pending_files.h"

namespace dos::detail {
namespace {

constexpr std::string_view punctuation = "!#$%&'()-@^_`{}~";
constexpr std::size_t base_chars = 8, ext_chars = 3;

// Aliases handed out in one folder: kept for the whole run so that a name the user
// saw once still means the same file.
struct FolderAliases {
    std::map<std::string, std::string> alias_of;  // host name -> alias
    // Entries stay here after their file has gone, so a new alias cannot repeat one that meant
    // another file earlier in the run.
    std::set<std::string> aliases;
};
std::map<std::string, FolderAliases> folders;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Invalid characters are skipped and do not count towards `limit`: "my file" with limit 6 gives
// "MYFILE".
std::string valid_upper(std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text)
        if (out.size() < limit && valid_name_char(c)) out += upper(c);
    return out;
}

// The parts an alias is made of: the first valid characters of the name (at most six)
// and up to three of its last extension.
struct AliasStem {
    std::string stem, suffix;
    bool operator<(const AliasStem& o) const { return std::tie(stem, suffix) < std::tie(o.stem, o.suffix); }
};

// Leading dots go first, so ".bashrc" gives the stem BASHRC and no suffix instead of an empty
// base. "My Report.text" gives MYREPO and TEX.
AliasStem alias_stem(std::string_view host_name) {
    std::string_view name = host_name;
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    std::string_view base = name, ext;
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    AliasStem s{valid_upper(base, 6), valid_upper(ext, ext_chars)};
    // A name without one valid character in its base, such as one in non-Latin letters, still
    // needs something before the "~".
    if (s.stem.empty()) s.stem = "_";
    return s;
}

std::string alias_with(const AliasStem& s, unsigned n) {
    std::string number = "~" + std::to_string(n);
    // The stem gives way as the number grows, which keeps the base within eight characters:
    // LONGNA~9 is followed by LONGN~10.
    std::string alias = s.stem.substr(0, std::min(s.stem.size(), base_chars - number.size())) + number;
    if (!s.suffix.empty()) alias += "." + s.suffix;
    return alias;
}

// LONGNA~1.PCX with N the first number whose alias is not taken. `next` remembers per
// stem where the search stopped: names are only ever added to `taken` while one
// listing is named, so the numbers below stay taken and a folder of n long names
// costs n log n, not n squared.
std::string make_alias(std::string_view host_name, const std::set<std::string>& taken,
                       std::map<AliasStem, unsigned>& next) {
    AliasStem s = alias_stem(host_name);
    // A reference into the map, so the count survives the call. It stays at the number just
    // returned; the caller must add that alias to `taken`, or the next name with this stem would
    // get it again.
    unsigned& n = next.try_emplace(s, 1u).first->second;
    for (;; ++n) {
        std::string alias = alias_with(s, n);
        if (!taken.count(alias)) return alias;
    }
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Fills the host facts of one entry; false when DOS is not to see it.
bool describe(const std::string& dir, const char* name, const std::string& root, HostEntry& e) {
    std::string full = join(dir, name);
    struct stat st {};
    // An entry that vanished since the folder was read is simply left out.
    if (lstat(full.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        // A dangling link fails in realpath and is hidden like one that leads outside.
        if (!realpath(full.c_str(), real) || !inside(real, root)) return false;
        // From here on `st` describes the link's target, so a link to a folder counts as a folder.
        if (stat(full.c_str(), &st) != 0) return false;
    }
    e.host_name = name;
    e.is_dir = S_ISDIR(st.st_mode);
    e.system = !e.is_dir && !S_ISREG(st.st_mode);
    e.hidden = name[0] == '.';
    // No write bit at all counts even for a user whom the host would let write anyway.
    e.read_only = S_ISREG(st.st_mode) &&
                  ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(full.c_str(), W_OK) != 0);
    e.openable = S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    e.size = static_cast<uint64_t>(st.st_size);
    e.mtime = st.st_mtime;
    return true;
}

// Gives every entry its DOS name: a real 8.3 name first, then the aliases kept from
// earlier listings, then new aliases.
void assign_dos_names(const std::string& dir, std::vector<HostEntry>& entries) {
    char real[PATH_MAX];
    // Keyed by the real path, so a folder reached through a link shares its aliases with the
    // direct way in.
    FolderAliases& memo = folders[realpath(dir.c_str(), real) ? std::string(real) : dir];
    // The host returns entries in no fixed order; sorting makes the outcome repeatable. Capitals
    // sort first, so of "README" and "readme" the former gets the plain name and the latter
    // becomes README~1.
    std::sort(entries.begin(), entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.host_name < b.host_name; });
    std::set<std::string> used;
    std::set<std::string> kept_here;  // aliases kept for host names still present
    for (const auto& e : entries)
        if (auto kept = memo.alias_of.find(e.host_name); kept != memo.alias_of.end()) kept_here.insert(kept->second);
    for (auto& e : entries) {
        if (memo.alias_of.count(e.host_name) || !fits_8_3(e.host_name)) continue;
        std::string name = to_upper(e.host_name);
        // An alias that a file still present got earlier wins over a newcomer whose real name is
        // the same; the newcomer gets an alias below.
        if (used.count(name) || kept_here.count(name)) continue;
        e.dos_name = name;
        used.insert(name);
    }
    for (auto& e : entries) {
        auto kept = memo.alias_of.find(e.host_name);
        if (kept == memo.alias_of.end() || used.count(kept->second)) continue;
        e.dos_name = kept->second;
        used.insert(e.dos_name);
    }
    std::set<std::string>& taken = used;
    // Added only after the two passes above: had the remembered aliases been in `used` from the
    // start, each kept alias would look taken by its own file.
    taken.insert(memo.aliases.begin(), memo.aliases.end());
    std::map<AliasStem, unsigned> next;
    for (auto& e : entries) {
        if (!e.dos_name.empty()) continue;
        e.dos_name = make_alias(e.host_name, taken, next);
        memo.alias_of[e.host_name] = e.dos_name;
        memo.aliases.insert(e.dos_name);
        taken.insert(e.dos_name);
    }
    std::sort(entries.begin(), entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.dos_name < b.dos_name; });
}

}  // namespace

bool valid_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != '\0' && punctuation.find(c) != std::string_view::npos);
}

std::string to_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

// Splits at the first dot, so a second one lands in the extension and fails as an invalid
// character ("a.b.c"). Names starting or ending with a dot are refused too.
bool fits_8_3(std::string_view host_name) {
    auto dot = host_name.find('.');
    std::string_view base = host_name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : host_name.substr(dot + 1);
    if (base.empty() || base.size() > base_chars || ext.size() > ext_chars) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    return std::all_of(base.begin(), base.end(), valid_name_char) && std::all_of(ext.begin(), ext.end(), valid_name_char);
}

// Where fits_8_3 refuses long parts, this cuts them: "longfilename.text" gives LONGFILE.TEX. A
// trailing dot is dropped, so "abc." gives ABC.
std::string creation_name(std::string_view component) {
    auto dot = component.find('.');
    std::string_view base = component.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
    if (base.empty() || ext.find('.') != std::string_view::npos) return "";
    if (!std::all_of(base.begin(), base.end(), valid_name_char) || !std::all_of(ext.begin(), ext.end(), valid_name_char))
        return "";
    std::string name = to_upper(base.substr(0, base_chars));
    if (!ext.empty()) name += "." + to_upper(ext.substr(0, ext_chars));
    return name;
}

// On a read error halfway, `out` may hold entries that have no DOS name yet, so callers must not
// use it after false.
bool list_folder(const std::string& host_dir, const std::string& root, std::vector<HostEntry>& out) {
    out.clear();
    std::unique_ptr<DIR, DirCloser> dir(opendir(host_dir.c_str()));
    if (!dir) return false;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call because the checks in the loop can leave it set.
    errno = 0;
    while (dirent* d = readdir(dir.get())) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        if (is_pending_data(host_dir, d->d_name)) {
            errno = 0;
            continue;
        }
        HostEntry e;
        if (describe(host_dir, d->d_name, root, e)) out.push_back(std::move(e));
        errno = 0;
    }
    if (errno != 0) return false;
    // Must come before the naming, since it can add files that exist so far only as pending data
    // and need a DOS name as well.
    overlay_pending(host_dir, out);
    assign_dos_names(host_dir, out);
    return true;
}

// The passes run from exact to loose, so a file whose DOS name matches wins over one that matches
// only by its long host name or after cutting. The result points into `entries` and lasts only as
// long as that vector is unchanged.
const HostEntry* find_entry(const std::vector<HostEntry>& entries, std::string_view component) {
    std::string wanted = to_upper(component);
    for (const auto& e : entries)
        if (e.dos_name == wanted) return &e;
    for (const auto& e : entries)
        if (equal_ignoring_case(e.host_name, component)) return &e;
    std::string cut = creation_name(component);
    if (cut.empty() || cut == wanted) return nullptr;
    for (const auto& e : entries)
        if (e.dos_name == cut) return &e;
    return nullptr;
}

std::string join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// The character after the prefix must be a slash, or "/home/ab" would count as inside "/home/a".
// For the same reason `root` must not end in a slash, except for "/" itself, handled first.
bool inside(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

void forget_aliases() { folders.clear(); }

// Records the name as if it were an alias from an earlier listing, so assign_dos_names reserves it
// while the file is present. If the name is already handed out in this folder, nothing changes.
void keep_own_name(const std::string& host_dir, const std::string& host_name) {
    if (!fits_8_3(host_name)) return;
    char real[PATH_MAX];
    FolderAliases& memo = folders[realpath(host_dir.c_str(), real) ? std::string(real) : host_dir];
    const std::string name = to_upper(host_name);
    if (memo.aliases.count(name)) return;
    memo.alias_of[host_name] = name;
    memo.aliases.insert(name);
}

}  // namespace dos::detail
