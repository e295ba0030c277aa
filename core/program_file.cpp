/*
 * Checks the program file at start-up and reads the data stored near its end. checkProgramFile
 * chooses programPath, which readHelpTable and readResource then open, so it has to run first.
 * Each function opens and closes the file itself, and no handle is kept between calls.
 */
#include "core/program_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/internal_error.h"
#include "platform/little_endian.h"
#include "core/program.h"
#include "platform/dos/dos.h"

// Sizes and positions of the 13 help texts. The positions count from the start of the file,
// whereas readResource takes its offset from the end.
uint16_t helpSize[13];
int32_t helpOffset[13];

namespace {

constexpr char program_name[] = "QMX_DEMO.EXE";
constexpr std::size_t program_name_length = sizeof program_name - 1;

bool endsWithProgramName(const char* path) {
    std::size_t n = std::strlen(path);
    if (n < program_name_length) return false;
    const char* tail = path + n - program_name_length;
    for (std::size_t i = 0; i < program_name_length; ++i)
        if (std::toupper(static_cast<unsigned char>(tail[i])) != program_name[i]) return false;
    return true;
}

}  // namespace

int checkProgramFile(const char* argv0) {
    if (argv0 && argv0[0]) {
        if (!endsWithProgramName(argv0)) InternalError("main", 943);
        // Only the pointer is kept, so the string must outlive every later use of programPath.
        programPath = argv0;
    } else {
        programPath = program_name;  // DOS 2.x gives no argv[0]: the current directory is searched
    }
    dos::File* f = dos::fopen(programPath, "rb");
    if (!f) {
        dos::print("\nUnable to open the executable file QMX_DEMO.EXE.\n");
        dos::print("If you have a DOS version below 3.0, make sure you are in\n");
        dos::print("the same directory as QMX_DEMO.EXE when you run it.\n");
        return 0;
    }
    uint8_t trailer[4] = {};
    bool whole = dos::fseek(f, -4, SEEK_END) == 0 && dos::fread(trailer, 1, 4, f) == 4;
    // Reading the last four bytes leaves the position at the end of the file, so ftell gives the
    // full length, trailer included, which the trailer must equal.
    long length = whole ? dos::ftell(f) : -1;
    dos::fclose(f);
    if (whole && length >= 4 && get_le32(trailer) == static_cast<uint32_t>(length)) return 1;
    dos::print("\nError. The executable file QMX_DEMO.EXE has been\n");
    dos::print("modified or corrupted.\n");
    return 0;
}

int readHelpTable() {
    dos::File* f = dos::fopen(programPath, "rb");
    if (!f) return 0;
    uint8_t table[2 * 13] = {};
    bool ok = dos::fseek(f, res::help_table_offset, SEEK_END) == 0;
    // Taken before the read moves on: the start of the size table is also the end of the last
    // text.
    long position = ok ? dos::ftell(f) : -1;
    ok = ok && position >= 0 && dos::fread(table, 1, sizeof table, f) == sizeof table;
    dos::fclose(f);
    for (int i = 0; i < 13; ++i) helpSize[i] = get_le16(table + 2 * i);
    // Each text ends where the next begins; text 12 ends where the size table begins.
    int32_t p = static_cast<int32_t>(position < 0 ? 0 : position);
    // Walks backwards from the table. With the table at 1000 and sizes 50 and 100 for texts 11 and
    // 12, text 12 starts at 900 and text 11 at 850.
    for (int i = 12; i >= 0; --i) {
        p -= helpSize[i];
        helpOffset[i] = p;
    }
    // A negative p means the sizes add up to more than the bytes before the table, so the table
    // cannot be right.
    return ok && p >= 0 ? 1 : 0;
}

int readResource(int32_t offset, void* buffer, uint32_t size) {
    dos::File* f = dos::fopen(programPath, "rb");
    if (!f) return 0;
    bool ok = dos::fseek(f, offset, SEEK_END) == 0 && dos::fread(buffer, 1, size, f) == size;
    dos::fclose(f);
    return ok ? 1 : 0;
}
