// DOS services of the virtual PC: version, break flag, interrupt vectors, files,
// directory search, drives and per-drive current directories, and standard output.
// Drive letters map onto host folders (QMX_DRIVE_x); a DOS path never reaches outside
// the folder of its drive. A failing device makes the call fail through the critical
// error vector; DOS never prompts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace dos {

// Sets up drives, current directories and vectors from the settings; `host_argv0` is
// the host path of the program file. Returns "" or the one line that says why a drive
// could not be given its folder (the process's folder has gone and drive C: needs it).
std::string init(const char* host_argv0);

// ----- version and break flag (functions 30h, 33h) -------------------------------
int version_major();
int version_minor();
bool break_checking();
void set_break_checking(bool on);

// ----- interrupt vectors (functions 25h, 35h) --------------------------------------
// A DOS call travels through the handler at vector 21h; the built-in one performs
// `service`. A handler that fails a call sets carry and puts the error code in ax.
struct Call {
    bool (*service)(Call&) = nullptr;  // the DOS work itself; false = failed
    void* context = nullptr;
    bool carry = false;
    uint16_t ax = 0;
};
using Handler = void (*)(Call&);
Handler get_vector(int number);
void set_vector(int number, Handler handler);
void dispatch(Call& call);               // through vector 21h
// A device failed inside a DOS call: runs the handler at vector 24h (its Call has AH =
// the allowed answers, bit 0 set while writing, and AL = the drive, 0 = A:). Returns
// true when that handler answered "ignore" (AL = 0), false when it failed the call
// (AL = 3, what the default handler answers). The DOS call fails either way.
bool critical_error();
// The handler DOS itself keeps at 21h (what a hook saves and calls).
void builtin_services(Call& call);

// ----- files -----------------------------------------------------------------------
struct File;  // a C library stream on a DOS file
// Modes r, w, a with + and b or t; without b the stream is in text mode (CR LF, Ctrl-Z).
File* fopen(const char* path, const char* mode);   // "rb", "wb", "ab", "r+b", "w+b"
std::size_t fread(void* buffer, std::size_t size, std::size_t count, File* f);
std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, File* f);
int fseek(File* f, long offset, int whence);       // SEEK_SET, SEEK_CUR, SEEK_END
long ftell(File* f);
int fgetc(File* f);
int fputc(int c, File* f);
int fflush(File* f);                               // null: every open stream
int fclose(File* f);                               // nonzero when any write failed
bool remove(const char* path);                     // true when done
bool rename(const char* from, const char* to);     // within one drive; never replaces
// A file created or emptied is written beside its name and takes the name only once the
// program is done with it. settle_files gives every file closed after a clean writing
// its name (the virtual PC calls it whenever the program waits); end_files does so at
// the end of the run and drops the files still open or whose writing failed, leaving
// the older files as they were.
void settle_files();
void end_files();

// ----- drives and directories --------------------------------------------------------
int current_drive();                    // 0 = A:
int set_current_drive(int drive);       // returns the number of drive letters (26)
bool drive_ready(int drive);            // 0 = A:; a folder is mapped and readable
// The current directory of a drive (1 = A:, 0 = the current drive) without the drive
// and without the leading backslash, "" at the root; false when it cannot be read.
bool current_directory(int drive, char* out, std::size_t out_size);
bool change_directory(const char* path);

// ----- directory search (functions 4Eh, 4Fh) ----------------------------------------
constexpr uint8_t attr_read_only = 0x01, attr_hidden = 0x02, attr_system = 0x04,
                  attr_label = 0x08, attr_directory = 0x10, attr_archive = 0x20;
struct FindData {
    uint8_t attrib = 0;
    uint16_t time = 0, date = 0;
    uint32_t size = 0;
    char name[13] = {};   // 8.3 name in upper case (or the DOS alias of a longer name)
    uint32_t search = 0;  // private: the search in progress
};
// Normal files always match; hidden, system and directory entries only when asked.
int findfirst(const char* pattern, FindData* data, int attributes);  // 0 = found
int findnext(FindData* data);

// ----- the run time's path splitter -----------------------------------------------
struct PathParts { std::string drive, dir, name, ext; };  // "C:", "\A\B\", "FILE", ".EXT"
PathParts split_path(const char* path);
std::string merge_path(const PathParts& parts);

// ----- standard output (handle 1) -------------------------------------------------
// Plain lines on the process's standard output, mirrored on the text screen while no
// graphics mode is set.
void write_stdout(const char* bytes, std::size_t n);
void print(const char* text);

// ----- the program file -----------------------------------------------------------------
// argv[0] as DOS shows it (C:\BUILD\QMX_DEMO.EXE), or "" below DOS 3.0.
const std::string& program_argv0();

// ----- for the platform and tests ----------------------------------------------------
// The host path behind a DOS path, or nothing when it is invalid or would leave its drive.
std::optional<std::string> host_path(const char* dos_path);

}  // namespace dos
