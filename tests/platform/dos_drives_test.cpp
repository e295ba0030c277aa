// Drive letters, the current drive and the current directory of each drive.
#include <climits>
#include <cstring>

#include "tests/platform/dos_fixture.h"

namespace {

// Checks which drives exist, which one is current and which directory each remembers, on two
// temporary folders mapped as C: and D:. The drive functions count letters from zero, while
// current_directory counts from one and takes 0 as the current drive, so the tests add 1 to these
// constants there. Drive state lives outside the fixture object, so it is set up afresh before
// each fixture test.
constexpr int drive_a = 0, drive_c = 2, drive_d = 3, drive_h = 7;

class DosDrivesTest : public DosTest {
protected:
    TempDir d_drive;

    // D: is mapped after the base SetUp, since that resets the settings and would drop the
    // mapping; dos::init then runs again with both drives set.
    void SetUp() override {
        DosTest::SetUp();
        map_drive('D', d_drive.path());
        dos::init(nullptr);
        make_dir("games");
        make_dir("games/Data");
        ASSERT_EQ(::mkdir(d_drive.file("work").c_str(), 0755), 0);
        d_drive.write("work/notes.txt", "on d");
    }
};

TEST_F(DosDrivesTest, TheDrivesThatExist) {
    EXPECT_EQ(dos::current_drive(), drive_c);
    EXPECT_TRUE(dos::drive_ready(drive_c));
    EXPECT_TRUE(dos::drive_ready(drive_d));
    EXPECT_FALSE(dos::drive_ready(drive_a));  // no disk
    EXPECT_FALSE(dos::drive_ready(drive_h));  // no such drive

    // The return is the count of letters, A to Z, whether or not the change took effect;
    // current_drive tells that.
    EXPECT_EQ(dos::set_current_drive(drive_d), 26);
    EXPECT_EQ(dos::current_drive(), drive_d);
    EXPECT_EQ(dos::set_current_drive(drive_h), 26);  // ignored, as DOS does
    EXPECT_EQ(dos::current_drive(), drive_d);
    dos::set_current_drive(drive_a);  // a diskette drive can be chosen without a disk
    EXPECT_EQ(dos::current_drive(), drive_a);
}

TEST_F(DosDrivesTest, EachDriveKeepsItsOwnCurrentDirectory) {
    struct Step {
        const char* change_to;
        bool ok;
        const char* c_dir;
        const char* d_dir;
    };
    // One session, in order: "data" is relative to the GAMES left by the row before, and "D:.."
    // climbs from WORK. Three ".." from GAMES\DATA reach the root after two and stay there. A
    // refused row repeats the directories of the row above, as a failure must change nothing.
    const Step steps[] = {
        {"GAMES", true, "GAMES", ""},
        {"data", true, "GAMES\\DATA", ""},
        {"..", true, "GAMES", ""},
        {"D:\\WORK", true, "GAMES", "WORK"},  // another drive's directory; C: stays current
        {"NOPE", false, "GAMES", "WORK"},
        {"C:\\GAMES\\DATA\\..\\..\\..", true, "", "WORK"},
        {"\\GAMES\\DATA\\", true, "GAMES\\DATA", "WORK"},
        {"D:..", true, "GAMES\\DATA", ""},
        {"C:", true, "GAMES\\DATA", ""},
        {"", false, "GAMES\\DATA", ""},
        {"H:\\", false, "GAMES\\DATA", ""},
        {"C:\\GAMES\\DATA\\X.TXT", false, "GAMES\\DATA", ""},
    };
    // The last row names a file that exists, so its refusal is about not being a directory.
    c_drive.write("games/Data/X.TXT", "x");
    for (const Step& s : steps) {
        EXPECT_EQ(dos::change_directory(s.change_to), s.ok) << s.change_to;
        EXPECT_EQ(cwd_of(0), s.c_dir) << s.change_to;
        EXPECT_EQ(cwd_of(drive_c + 1), s.c_dir) << s.change_to;
        EXPECT_EQ(cwd_of(drive_d + 1), s.d_dir) << s.change_to;
        EXPECT_EQ(dos::current_drive(), drive_c);
    }
}

TEST_F(DosDrivesTest, RelativeNamesUseTheDrivesCurrentDirectory) {
    ASSERT_TRUE(dos::change_directory("D:\\WORK"));
    EXPECT_EQ(dos_read("D:NOTES.TXT"), "on d");
    dos::set_current_drive(drive_d);
    EXPECT_EQ(cwd_of(0), "WORK");
    EXPECT_EQ(dos_read("NOTES.TXT"), "on d");
    EXPECT_EQ(dos_read("..\\WORK\\NOTES.TXT"), "on d");
    EXPECT_EQ(dos_read("\\NOTES.TXT"), "<none>");
    EXPECT_TRUE(dos_write("NEW.TXT", "new"));
    EXPECT_EQ(d_drive.read("work/NEW.TXT"), "new");
}

TEST_F(DosDrivesTest, CurrentDirectoryNeverOverflowsItsBuffer) {
    ASSERT_TRUE(dos::change_directory("\\GAMES\\DATA"));
    const std::size_t length = std::strlen("GAMES\\DATA");
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // The 10 characters need an eleventh byte for the terminator: a length of 10 is refused with
    // the byte beyond it untouched, 11 succeeds.
    EXPECT_FALSE(dos::current_directory(0, buffer, length));
    EXPECT_EQ(buffer[length], '#');
    EXPECT_TRUE(dos::current_directory(0, buffer, length + 1));
    EXPECT_STREQ(buffer, "GAMES\\DATA");
    EXPECT_FALSE(dos::current_directory(0, nullptr, 0));
    // 8 is H:, which is unmapped; 27 lies past Z:, which is 26.
    EXPECT_FALSE(dos::current_directory(drive_h + 1, buffer, sizeof buffer));
    EXPECT_FALSE(dos::current_directory(27, buffer, sizeof buffer));
}

TEST(DosDriveC, IsTheProcesssFolderUnlessMapped) {
    settings::mutable_for_tests() = settings::Settings{};
    dos::init(nullptr);
    char cwd[PATH_MAX], real[PATH_MAX];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd) && ::realpath(cwd, real));
    EXPECT_EQ(dos::host_path("C:\\"), std::string(real));
    EXPECT_EQ(dos::current_drive(), drive_c);
    char dir[8];
    EXPECT_TRUE(dos::current_directory(0, dir, sizeof dir));
    EXPECT_STREQ(dir, "");
}

}  // namespace
