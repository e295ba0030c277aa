// The file selector's listing: drives, then directories, then files, each sorted by name,
// in one buffer taken from the heap for the run.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "ui/file_selector_internal.h"

namespace file_selector_detail {
namespace {

// The kind byte takes one of the entry's bytes. The remaining 14 hold 13 characters and the zero,
// enough for an 8.3 name with a backslash behind it.
constexpr std::size_t name_bytes = entry_bytes - 1;
constexpr int most_drive_entries = 8;
enum : uint8_t { kind_drive = 0, kind_directory = 1, kind_file = 2 };

// One heap block holds everything: the remembered directory, the working path, then the entries.
uint8_t* block = nullptr;
std::size_t capacity = 0;  // entries the buffer holds
int count = 0;

// Entry 3 starts at 2 * 120 + 3 * 15 = 285 bytes into the block.
uint8_t* entry(int i) { return block + 2 * path_area + static_cast<std::size_t>(i) * entry_bytes; }

// False means the buffer is full, and the callers stop searching then. Names over 13 characters
// are cut.
bool add(uint8_t kind, const std::string& name) {
    if (static_cast<std::size_t>(count) >= capacity) return false;
    uint8_t* e = entry(count++);
    e[0] = kind;
    const std::size_t n = std::min(name.size(), name_bytes - 1);
    std::memcpy(e + 1, name.data(), n);
    e[1 + n] = '\0';
    return true;
}

// Byte-wise order of the names of entries from .. count - 1.
void sort_from(int from) {
    using Record = std::array<uint8_t, entry_bytes>;
    // Whole records are copied out, sorted and copied back, so each kind byte travels with its
    // name. Entries before `from` stay put, which keeps the groups apart.
    std::vector<Record> records(static_cast<std::size_t>(count - from));
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(records[i].data(), entry(from + static_cast<int>(i)), entry_bytes);
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::strcmp(reinterpret_cast<const char*>(a.data() + 1), reinterpret_cast<const char*>(b.data() + 1)) < 0;
    });
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(entry(from + static_cast<int>(i)), records[i].data(), entry_bytes);
}

void add_drives() {
    add(kind_drive, "A:");
    // These two bits of the BIOS equipment word hold the number of floppy drives less one, so
    // nonzero means a second drive.
    if ((bios::equipment_word() >> 6) & 3) add(kind_drive, "B:");
    // Hard drives from C: on, as long as each root holds a file.
    dos::FindData found;
    // The limit counts A: and B: too. The first letter that fails ends the search, so drives
    // behind a gap are not listed.
    for (char letter = 'C'; count < most_drive_entries && letter <= 'Z'; ++letter) {
        const std::string probe = std::string(1, letter) + ":\\*.*";
        if (dos::findfirst(probe.c_str(), &found, 0) != 0) break;
        if (!add(kind_drive, std::string(1, letter) + ":")) break;
    }
}

void add_directories(const std::string& folder) {
    dos::FindData found;
    const std::string all = folder + "*.*";
    for (int r = dos::findfirst(all.c_str(), &found, dos::attr_directory); r == 0; r = dos::findnext(&found)) {
        // A DOS search with the directory attribute also returns ordinary files, hence the test.
        // "." is dropped, but ".." stays as the way up.
        if (!(found.attrib & dos::attr_directory) || std::strcmp(found.name, ".") == 0) continue;
        if (!add(kind_directory, std::string(found.name) + "\\")) break;
    }
}

void add_files(const std::string& folder, const char* pattern) {
    dos::FindData found;
    const std::string wanted = folder + pattern;
    for (int r = dos::findfirst(wanted.c_str(), &found, 0); r == 0; r = dos::findnext(&found)) {
        if (found.attrib & dos::attr_directory) continue;
        if (!add(kind_file, found.name)) break;
    }
}

}  // namespace

// Must succeed before the path functions or listing_build are used, since they all work inside
// this block. At the largest size, (18928 - 240) / 15 gives room for 1245 entries.
bool listing_allocate() {
    const uint32_t free_bytes = heap::free_above_top();
    if (free_bytes < least_free) return false;
    // The block's header takes its share of what is free.
    const std::size_t size = std::min<std::size_t>(free_bytes - heap::header_bytes, largest_listing);
    block = static_cast<uint8_t*>(heap::alloc(size));
    if (!block) return false;
    capacity = (size - 2 * path_area) / entry_bytes;
    count = 0;
    // Both paths start as empty strings.
    block[0] = block[path_area] = 0;
    return true;
}

// Pointers from the path functions and listing_name end with the block. With count at zero,
// listing_name returns null afterwards.
void listing_free() {
    heap::free(block);
    block = nullptr;
    capacity = 0;
    count = 0;
}

char* remembered_directory() { return reinterpret_cast<char*>(block); }
char* working_path() { return reinterpret_cast<char*>(block + path_area); }

// Starts over on each call but leaves the two paths alone. The default selection is the first
// file, or the last drive when no file matches. With two drives, three directories and some files
// it is 5; without files it is 1.
int listing_build(char letter, const char* pattern, bool drives_only) {
    count = 0;
    add_drives();
    int selection = count - 1;
    if (drives_only) return selection;
    // The current directory of that drive, named relative to it.
    const std::string folder = std::string(1, letter) + ":.\\";
    const int first_directory = count;
    add_directories(folder);
    sort_from(first_directory);
    const int first_file = count;
    add_files(folder, pattern);
    sort_from(first_file);
    if (count > first_file) selection = first_file;
    return selection;
}

int listing_count() { return count; }

// The pointer leads into the buffer, so the next listing_build overwrites the name.
const char* listing_name(int i) {
    if (i < 0 || i >= count) return nullptr;
    return reinterpret_cast<const char*>(entry(i) + 1);
}

}  // namespace file_selector_detail
