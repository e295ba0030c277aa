// Directory search (functions 4Eh and 4Fh): DOS wildcards on the 8.3 form of a name,
// "." and ".." first in a subdirectory, then the entries in order of their DOS names.
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <ctime>
#include <map>

#include "platform/dos/dos_call.h"
#include "platform/dos/find_private.h"
#include "platform/dos/locate.h"

namespace dos {

using namespace detail;

namespace {

constexpr std::size_t fcb_name = 8, fcb_ext = 3;
constexpr std::size_t max_searches = 64;  // a search left unfinished is dropped after this many
constexpr uint8_t selectable = attr_hidden | attr_system | attr_directory;

struct Found {
    uint8_t attrib = 0;
    uint16_t time = 0, date = 0;
    uint32_t size = 0;
    std::string name;
};

// The matches are collected once by findfirst, so files created or deleted during a search do not
// change what findnext hands out.
struct Search {
    std::vector<Found> rest;
    std::size_t next = 0;
};
std::map<uint32_t, Search> searches;
uint32_t last_search = 0;

using Fcb = std::array<char, fcb_name + fcb_ext>;

// The 11-character form of a name: name and extension blank-padded, a '*' filling the
// rest of its part with '?'.
Fcb fcb_form(std::string_view name) {
    Fcb fcb;
    fcb.fill(' ');
    std::string_view base = name, ext;
    // The dot names are kept whole as the base; split at the first dot they would both become
    // blank and look the same.
    if (name != "." && name != "..") {
        auto dot = name.find('.');
        base = name.substr(0, dot);
        if (dot != std::string_view::npos) ext = name.substr(dot + 1);
        if (auto second = ext.find('.'); second != std::string_view::npos) ext = ext.substr(0, second);
    }
    auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            // "A*.TXT" becomes A, seven '?' and TXT. Characters after the '*' in the same part are
            // ignored, as are those beyond the part's width.
            if (part[i] == '*') {
                for (std::size_t j = i; j < width; ++j) fcb[at + j] = '?';
                return;
            }
            fcb[at + i] = to_upper(part.substr(i, 1))[0];
        }
    };
    fill(base, 0, fcb_name);
    fill(ext, fcb_name, fcb_ext);
    return fcb;
}

uint16_t dos_date(std::time_t t, uint16_t& time_out) {
    std::tm tm{};
    localtime_r(&t, &tm);
    int year = tm.tm_year + 1900;
    // The year field counts from 1980 in seven bits, so it reaches 1980 + 127 = 2107. Times
    // outside are held at the nearest end, as they would otherwise wrap into a wrong year.
    if (year < 1980) {
        time_out = 0;
        return (1 << 5) | 1;  // 1980-01-01, the first day DOS can tell
    }
    if (year > 2107) {
        time_out = static_cast<uint16_t>(23 << 11 | 59 << 5 | 29);
        return static_cast<uint16_t>(127 << 9 | 12 << 5 | 31);
    }
    // Seconds are stored halved to fit five bits, so odd ones are rounded down. 13:45:30 gives 13
    // * 2048 + 45 * 32 + 15 = 28079.
    time_out = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    return static_cast<uint16_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
}

Found found_of(const HostEntry& e, const std::string& name) {
    Found f;
    f.name = name;
    if (e.is_dir) f.attrib |= attr_directory;
    else f.attrib |= attr_archive;
    if (e.hidden) f.attrib |= attr_hidden;
    if (e.system) f.attrib |= attr_system;
    if (e.read_only) f.attrib |= attr_read_only;
    // The DOS field has 32 bits, so a larger file shows 0xFFFFFFFF and not the remainder; a
    // directory shows 0.
    f.size = e.is_dir ? 0 : static_cast<uint32_t>(std::min<uint64_t>(e.size, 0xFFFFFFFFu));
    f.date = dos_date(e.mtime, f.time);
    return f;
}

HostEntry folder_entry(const std::string& host_dir) {
    HostEntry e;
    e.is_dir = true;
    struct stat st {};
    // A failed stat keeps the entry with its default time, so "." and ".." do not vanish from the
    // listing.
    if (stat(host_dir.c_str(), &st) == 0) e.mtime = st.st_mtime;
    return e;
}

std::string parent_of(const std::string& host_dir) {
    auto slash = host_dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : host_dir.substr(0, slash);
}

// Hidden, system and directory entries must each be asked for: a hidden directory is left out when
// only attr_directory is given. Read-only and archive bits do not keep an entry out.
bool selected(uint8_t attrib, int attributes) { return (attrib & selectable & ~attributes) == 0; }

void fill(FindData& data, const Found& f, uint32_t search) {
    data.attrib = f.attrib;
    data.time = f.time;
    data.date = f.date;
    data.size = f.size;
    // Zeroed first and filled to one byte less than its size, so the name ends in a NUL whatever
    // its length.
    std::memset(data.name, 0, sizeof data.name);
    std::memcpy(data.name, f.name.c_str(), std::min(f.name.size(), sizeof data.name - 1));
    data.search = search;
}

// Hands out the next entry of a search, dropping the search when it is used up.
bool take_next(uint32_t id, FindData& data) {
    auto it = searches.find(id);
    if (it == searches.end()) return false;
    Search& s = it->second;
    // The search is dropped by the call after the last entry, not with it, so that call and later
    // ones both answer false.
    if (s.next == s.rest.size()) {
        searches.erase(it);
        return false;
    }
    fill(data, s.rest[s.next++], id);
    return true;
}

}  // namespace

namespace detail {

bool wildcard_match(std::string_view pattern, std::string_view dos_name) {
    Fcb p = fcb_form(pattern), n = fcb_form(dos_name);
    // Both sides are blank-padded to 11 characters, so '?' also matches a missing character. "*"
    // alone leaves the extension blank and matches names without one, while "*.*" matches every
    // name.
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

void forget_searches() {
    searches.clear();
    last_search = 0;
}

}  // namespace detail

int findfirst(const char* pattern, FindData* data, int attributes) {
    struct Work {
        const char* pattern;
        FindData* data;
        int attributes;
        bool operator()(Call& call) {
            Location at;
            if (uint16_t code = locate(pattern, Target::entry, at)) return fail(call, code, at.drive);
            std::vector<HostEntry> entries;
            if (uint16_t code = list(at, entries)) return fail(call, code, at.drive);
            std::vector<Found> all;
            // The root directory has no dot entries. Elsewhere they pass the same attribute and
            // pattern tests as the rest, so they need attr_directory.
            if (!at.dirs.empty()) {
                all.push_back(found_of(folder_entry(at.host_dir), "."));
                all.push_back(found_of(folder_entry(parent_of(at.host_dir)), ".."));
            }
            for (const HostEntry& e : entries) all.push_back(found_of(e, e.dos_name));
            Search search;
            if (!at.name.empty())
                for (Found& f : all)
                    if (selected(f.attrib, attributes) && wildcard_match(at.name, f.name))
                        search.rest.push_back(std::move(f));
            // Nothing is stored for an empty result, so a failed findfirst neither uses up an id
            // nor pushes out another search.
            if (search.rest.empty()) return fail(call, err_no_more_files, at.drive);
            uint32_t id = ++last_search;
            if (id == 0) id = ++last_search;  // 0 stands for no search
            while (searches.size() >= max_searches) searches.erase(searches.begin());
            searches[id] = std::move(search);
            take_next(id, *data);
            return true;
        }
    } work{pattern, data, attributes};
    // A null `data` fails before the call is made, since the service writes through it unchecked.
    return data && run_call(work) ? 0 : -1;
}

int findnext(FindData* data) {
    struct Work {
        FindData* data;
        // The id that findfirst left in `data` leads back to the stored search, so the program
        // must keep the block between calls. On failure its contents stay as they were.
        bool operator()(Call& call) { return take_next(data->search, *data) || fail(call, err_no_more_files, -1); }
    } work{data};
    return data && run_call(work) ? 0 : -1;
}

}  // namespace dos
