// File-name helpers shared by the file selector, the drawing files and the output
// channel: the longest DOS path a name buffer holds and the default extension.
#pragma once

constexpr int max_path_chars = 80;  // the longest DOS path a name buffer holds

// When `name` (a buffer of at least max_path_chars + 1 bytes) has no extension, appends
// "." and up to three characters of `extension` (given with or without its point) and
// returns 1. Returns 0 and leaves the name alone when it has an extension already, when
// the extension is empty, or when the longer name would exceed max_path_chars.
int addDefaultExtension(char* name, const char* extension);
