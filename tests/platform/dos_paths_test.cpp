// The run time's path splitter and the program's argv[0].
#include <string>

#include "tests/platform/dos_fixture.h"

namespace {

// Checks the split of a path into drive, directory, name and extension, the joining of such parts,
// and the DOS path that stands for the running program. The first two work on text alone and need
// no mapped drive. For the third, dos::init gets the program's host path and program_argv0 returns
// its DOS form, so drives and settings are set before init is called.
TEST(DosSplitPath, Table) {
    struct Case {
        const char* path;
        dos::PathParts parts;
    };
    // The last dot starts the extension, but a final ".." belongs to the directory. Separators and
    // letter case stay as given, and leading blanks are dropped. "verylongname.jpeg" keeps eight
    // letters, then the dot and three more.
    const Case cases[] = {
        {"C:\\A\\B\\FILE.EXT", {"C:", "\\A\\B\\", "FILE", ".EXT"}},
        {"FILE", {"", "", "FILE", ""}},
        {"C:FILE.TXT", {"C:", "", "FILE", ".TXT"}},
        {"\\DIR\\", {"", "\\DIR\\", "", ""}},
        {"A:", {"A:", "", "", ""}},
        {"C:\\X\\..", {"C:", "\\X\\..", "", ""}},
        {"..", {"", "..", "", ""}},
        {"*.QMX", {"", "", "*", ".QMX"}},
        {"c:/u/v.w", {"c:", "/u/", "v", ".w"}},
        {"a.b.c", {"", "", "a.b", ".c"}},
        {"verylongname.jpeg", {"", "", "verylong", ".jpe"}},  // cut to 8 and 1 + 3
        {"  C:\\X", {"C:", "\\", "X", ""}},
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        dos::PathParts p = dos::split_path(c.path);
        EXPECT_EQ(p.drive, c.parts.drive) << c.path;
        EXPECT_EQ(p.dir, c.parts.dir) << c.path;
        EXPECT_EQ(p.name, c.parts.name) << c.path;
        EXPECT_EQ(p.ext, c.parts.ext) << c.path;
    }
    EXPECT_EQ(dos::split_path(nullptr).name, "");

    // Longer than 80 characters: nothing is cut, so the path stays too long to use.
    const std::string folder(85, 'D'), path = "C:\\" + folder + "\\FILE.TXT";
    // The path has 3 + 85 + 1 + 8 = 97 characters, so the 85-letter folder comes through whole and
    // merging gives the same text back.
    dos::PathParts p = dos::split_path(path.c_str());
    EXPECT_EQ(p.dir, "\\" + folder + "\\");
    EXPECT_EQ(p.name, "FILE");
    EXPECT_EQ(p.ext, ".TXT");
    EXPECT_EQ(dos::merge_path(p), path);
}

TEST(DosMergePath, Table) {
    struct Case {
        dos::PathParts parts;
        const char* path;
    };
    // Merging supplies a missing colon, closing backslash or dot: "C", "\A", "F" and "EXT" become
    // C:\A\F.EXT. A closing "/" counts as a separator too, and empty parts add nothing.
    const Case cases[] = {
        {{"C:", "\\A\\B\\", "FILE", ".EXT"}, "C:\\A\\B\\FILE.EXT"},
        {{"C", "\\A", "F", "EXT"}, "C:\\A\\F.EXT"},
        {{"", "", "NAME", ""}, "NAME"},
        {{"D:", "", "", ""}, "D:"},
        {{"", "DIR", "X", ""}, "DIR\\X"},
        {{"C:", "\\", "", ""}, "C:\\"},
        {{"C:", "/U/", "V", ".W"}, "C:/U/V.W"},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::merge_path(c.parts), c.path) << c.path;
}

class DosArgv0Test : public DosTest {
protected:
    std::string program(const std::string& dir, const std::string& name = "QMX_DEMO.EXE") {
        // make_dir asserts that the folder is new, so an existing one is skipped.
        if (!host_exists(dir)) make_dir(dir);
        c_drive.write(dir + "/" + name, "program");
        return c_drive.file(dir + "/" + name);
    }
};

TEST_F(DosArgv0Test, TheProgramsDosPath) {
    struct Case {
        const char* dir;
        const char* name;
        const char* argv0;
    };
    const Case cases[] = {
        {"build", "QMX_DEMO.EXE", "C:\\BUILD\\QMX_DEMO.EXE"},
        {"Tools", "qmx_demo.exe", "C:\\TOOLS\\QMX_DEMO.EXE"},
        {"My Build Folder", "QMX_DEMO.EXE", "C:\\MYBUIL~1\\QMX_DEMO.EXE"},
    };
    for (const Case& c : cases) {
        dos::init(program(c.dir, c.name).c_str());
        EXPECT_EQ(dos::program_argv0(), c.argv0) << c.dir;
        EXPECT_EQ(dos_read(c.argv0), "program") << c.dir;
    }
}

// Beside a file whose name differs only in case, the program file that runs keeps its
// own name and the other one gets the alias.
TEST_F(DosArgv0Test, TheFileThatRunsBesideItsCaseTwin) {
    // Both passes use the same two names; the path given to init alone decides which file gets
    // QMX_DEMO.EXE and which QMX_DE~1.EXE.
    for (const char* running : {"qmx_demo.exe", "QMX_DEMO.EXE"}) {
        TempDir folder;
        folder.write("qmx_demo.exe", "lower");
        folder.write("QMX_DEMO.EXE", "UPPER");
        map_drive('C', folder.path());
        dos::init(folder.file(running).c_str());
        EXPECT_EQ(dos::program_argv0(), "C:\\QMX_DEMO.EXE") << running;
        EXPECT_EQ(dos_read("C:\\QMX_DEMO.EXE"), std::string(running) == "qmx_demo.exe" ? "lower" : "UPPER");
        EXPECT_EQ(dos_read("C:\\QMX_DE~1.EXE"), std::string(running) == "qmx_demo.exe" ? "UPPER" : "lower");
        // Takes C: off the folder before the folder is removed at the end of the pass.
        settings::mutable_for_tests() = settings::Settings{};
        dos::init(nullptr);
    }
}

TEST_F(DosArgv0Test, TheFirstDriveFromAOnThatHoldsIt) {
    std::string file = program("build");
    // D: is a folder inside C:, so the file is on both; C: wins by its letter though its path is
    // longer. Mapping A: to the same folder then moves the answer to A:.
    map_drive('D', c_drive.file("build"));
    dos::init(file.c_str());
    EXPECT_EQ(dos::program_argv0(), "C:\\BUILD\\QMX_DEMO.EXE");
    map_drive('A', c_drive.file("build"));
    dos::init(file.c_str());
    EXPECT_EQ(dos::program_argv0(), "A:\\QMX_DEMO.EXE");
}

TEST_F(DosArgv0Test, OutsideEveryDriveItsFolderBecomesZ) {
    TempDir elsewhere;
    elsewhere.write("qmx_demo.exe", "program");
    dos::init(elsewhere.file("qmx_demo.exe").c_str());
    EXPECT_EQ(dos::program_argv0(), "Z:\\QMX_DEMO.EXE");
    EXPECT_EQ(dos_read("Z:\\QMX_DEMO.EXE"), "program");
    EXPECT_TRUE(dos::drive_ready(25));
}

TEST_F(DosArgv0Test, NoneBelowDos3) {
    // With DOS 2.10 set, the name is empty although init gets a real program.
    settings::mutable_for_tests().dos_major = 2;
    settings::mutable_for_tests().dos_minor = 10;
    dos::init(program("build").c_str());
    EXPECT_EQ(dos::program_argv0(), "");
    dos::init(nullptr);
    EXPECT_EQ(dos::program_argv0(), "");
}

}  // namespace
