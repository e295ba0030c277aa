// Shared by the file selector's modules: the directory listing buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace file_selector_detail {

constexpr std::size_t path_area = 120;  // each of the two path fields at the buffer's start
constexpr std::size_t entry_bytes = 15;  // kind byte, then a name of up to 13 characters
constexpr uint32_t least_free = 1200;
constexpr uint32_t largest_listing = 18928;

// Takes the listing buffer from the heap: min(free memory, 18928) bytes. False when less
// than 1200 bytes are free (or the allocation fails).
bool listing_allocate();
void listing_free();

// The directory current on the drive when the run started or last changed drive ("" when
// that drive's directory could not be read), and the working path.
char* remembered_directory();
char* working_path();

// Lists the drives and, unless `drives_only`, the directories and the files matching
// `pattern` in the current directory of drive `letter`. Returns the default selection.
int listing_build(char letter, const char* pattern, bool drives_only);
int listing_count();
const char* listing_name(int i);  // null at and past the count

}  // namespace file_selector_detail
