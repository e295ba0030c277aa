// Start-up failures that come from a damaged program file, and the internal-error
// report once graphics has started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/internal_error.h"
#include "resource_layout.h"
#include "shell/main.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/toolkit_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string copyProgram(const TempDir& dir) {
    std::string path = dir.file("QMX_DEMO.EXE");
    copy_program_to(path);
    return path;
}

// Flips one byte at `fromEnd` bytes before the end of the file; the length stays.
void damage(const std::string& path, int32_t fromEnd) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(fromEnd, std::ios::end);
    char c = 0;
    f.get(c);
    f.seekp(fromEnd, std::ios::end);
    f.put(static_cast<char>(c ^ 0x5A));
}

TEST(DamagedProgramFile, ADamagedGraphicsDriverStopsTheStartUp) {
    TempDir dir;
    std::string path = copyProgram(dir);
    // A byte in the middle of driver 2, which serves EGA and VGA: its check fails.
    damage(path, res::driver_offset[2] + res::driver_size[2] / 2);
    ProgramRun run = run_program({path}, {}, dir.path());
    EXPECT_EQ(run.out,
              "\nError.  Unable to load the necessary graphics drivers\n"
              "from the executable file QMX_DEMO.EXE.\n");
    EXPECT_EQ(run.exit_code, 1);
}

TEST(DamagedProgramFile, AFileTooShortForTheHelpTableIsRefused) {
    TempDir dir;
    // A file whose trailer is right but that holds nothing else.
    const char trailer[4] = {4, 0, 0, 0};
    std::ofstream(dir.file("QMX_DEMO.EXE"), std::ios::binary).write(trailer, 4);
    ProgramRun run = run_program({program_file()}, {{"QMX_DOS_VERSION", "2.10"}}, dir.path());
    EXPECT_EQ(run.out, "Error trying to access the file QMX_DEMO.EXE\n");
    EXPECT_EQ(run.exit_code, 1);
}

class InternalErrorInGraphics : public Toolkit {};

TEST_F(InternalErrorInGraphics, LeavesGraphicsOnceAndAgainAtExit) {
    std::string out = dir.file("out.txt");
    EXPECT_EXIT(
        {
            boot();
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            // The exit handler leaves graphics a second time.
            std::atexit(exitHandler);
            InternalError("stereo", 403);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(dir.read("out.txt"), "Internal Error: stereo line 403\n");
}

}  // namespace
