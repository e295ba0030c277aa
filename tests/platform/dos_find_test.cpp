// Directory search: wildcards, order, attributes and the entry's facts.
#include <sys/time.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/platform/dos_fixture.h"

namespace {

// Checks directory searches, where findfirst fills a FindData and findnext moves that same
// structure on to the next match. Both return 0 for a match and nonzero at the end or on failure.
// The tests write files below the mapped C: folder and compare upper-case DOS names in sorted
// order, then the attribute, size and time fields. Patterns are matched against the DOS name, so
// an alias such as SECRET~1 can be searched for.
class DosFindTest : public DosTest {
protected:
    static std::vector<std::string> found(const std::string& pattern, int attributes = 0) {
        std::vector<std::string> names;
        dos::FindData data;
        // An empty result can mean no match, a missing folder or an unknown drive, as the loop
        // ends on any nonzero return.
        for (int r = dos::findfirst(pattern.c_str(), &data, attributes); r == 0; r = dos::findnext(&data))
            names.emplace_back(data.name);
        return names;
    }
    static dos::FindData first(const std::string& pattern, int attributes) {
        dos::FindData data;
        EXPECT_EQ(dos::findfirst(pattern.c_str(), &data, attributes), 0) << pattern;
        return data;
    }
    void set_mtime(const std::string& name, int year, int month, int day, int hour, int minute, int second) {
        std::tm tm{};
        // tm counts years from 1900 and months from 0: June 1993 is 93 and 5.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // Lets mktime decide whether daylight saving applies; a fixed 0 could shift summer times
        // by an hour.
        tm.tm_isdst = -1;
        timeval times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
        ASSERT_EQ(::utimes(c_drive.file(name).c_str(), times), 0);
    }
};

using Names = std::vector<std::string>;

TEST_F(DosFindTest, Wildcards) {
    for (const char* name : {"readme", "README.TXT", "pic.pcx", "PIC1.PCX", "Picture.pcx", "a.b", "AB.CD"})
        c_drive.write(name, "x");
    struct Case {
        const char* pattern;
        Names names;
    };
    // Without a dot the pattern asks for an empty extension, so "*" finds README alone. "*.?"
    // finds README too, since '?' may match nothing, but not README.TXT, whose extension is
    // longer.
    const Case cases[] = {
        {"*.*", {"A.B", "AB.CD", "PIC.PCX", "PIC1.PCX", "PICTURE.PCX", "README", "README.TXT"}},
        {"*", {"README"}},
        {"*.", {"README"}},
        {"*.PCX", {"PIC.PCX", "PIC1.PCX", "PICTURE.PCX"}},
        {"pic?.pcx", {"PIC.PCX", "PIC1.PCX"}},  // '?' also matches nothing at the end
        {"PIC?.*", {"PIC.PCX", "PIC1.PCX"}},
        {"P*E.PCX", {"PIC.PCX", "PIC1.PCX", "PICTURE.PCX"}},  // '*' takes the rest of the name
        {"?.?", {"A.B"}},
        {"??.*", {"A.B", "AB.CD"}},
        {"*.?", {"A.B", "README"}},
        {"README.*", {"README", "README.TXT"}},
        {"*.t*", {"README.TXT"}},
        {"readme.txt", {"README.TXT"}},
        {"NONE.*", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(found(std::string("C:\\") + c.pattern), c.names) << c.pattern;
}

TEST_F(DosFindTest, OrderAndAttributes) {
    make_dir("sub");
    make_dir("sub/inner");
    c_drive.write("sub/b.txt", "bb");
    c_drive.write("sub/A.txt", "aaaa");
    c_drive.write("sub/ro.dat", "r");
    c_drive.write("sub/.secret", "s");
    ASSERT_EQ(::chmod(c_drive.file("sub/ro.dat").c_str(), 0444), 0);

    // Attributes widen a search: folders and hidden entries appear only when asked for, while the
    // read-only RO.DAT is listed even with 0. The leading dot is what makes .secret hidden.
    EXPECT_EQ(found("C:\\SUB\\*.*"), (Names{"A.TXT", "B.TXT", "RO.DAT"}));
    EXPECT_EQ(found("C:\\SUB\\*.*", dos::attr_directory),
              (Names{".", "..", "A.TXT", "B.TXT", "INNER", "RO.DAT"}));
    EXPECT_EQ(found("C:\\SUB\\*.*", dos::attr_hidden), (Names{"A.TXT", "B.TXT", "RO.DAT", "SECRET~1"}));
    EXPECT_EQ(found("C:\\*.*", dos::attr_directory), (Names{"SUB"}));  // no "." and ".." in a root

    struct Case {
        const char* name;
        uint8_t attrib;
        uint32_t size;
    };
    const Case cases[] = {
        {"A.TXT", dos::attr_archive, 4},
        {"RO.DAT", dos::attr_archive | dos::attr_read_only, 1},
        {"INNER", dos::attr_directory, 0},
        {"SECRET~1", dos::attr_archive | dos::attr_hidden, 1},
    };
    for (const Case& c : cases) {
        dos::FindData data = first(std::string("C:\\SUB\\") + c.name, dos::attr_directory | dos::attr_hidden);
        EXPECT_STREQ(data.name, c.name);
        EXPECT_EQ(data.attrib, c.attrib) << c.name;
        EXPECT_EQ(data.size, c.size) << c.name;
    }
}

TEST_F(DosFindTest, DateAndTimeComeFromTheHostInDosForm) {
    c_drive.write("OLD.TXT", "x");
    c_drive.write("NEW.TXT", "x");
    set_mtime("NEW.TXT", 1993, 6, 1, 9, 30, 11);
    set_mtime("OLD.TXT", 1975, 3, 4, 5, 6, 7);
    dos::FindData data = first("C:\\NEW.TXT", 0);
    // The year counts from 1980, so 1993 is 13; the month starts at bit 5 and the day fills the
    // low five bits.
    EXPECT_EQ(data.date, (13 << 9) | (6 << 5) | 1);
    // Seconds are stored in units of two, so 11 becomes 5.
    EXPECT_EQ(data.time, (9 << 11) | (30 << 5) | 5);
    data = first("C:\\OLD.TXT", 0);  // before 1980: the first day DOS knows
    EXPECT_EQ(data.date, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(data.time, 0);
}

TEST_F(DosFindTest, SearchesRunSideBySideAndEnd) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) c_drive.write(name, "x");
    dos::FindData one, two;
    ASSERT_EQ(dos::findfirst("C:\\*.TXT", &one, 0), 0);
    ASSERT_EQ(dos::findfirst("C:\\*.TXT", &two, 0), 0);
    // The place is kept per FindData, so moving one leaves two on A.TXT.
    ASSERT_EQ(dos::findnext(&one), 0);
    EXPECT_STREQ(one.name, "B.TXT");
    EXPECT_STREQ(two.name, "A.TXT");
    ASSERT_EQ(dos::findnext(&one), 0);
    // C.TXT was the last; an ended search keeps failing rather than starting over.
    EXPECT_NE(dos::findnext(&one), 0);
    EXPECT_NE(dos::findnext(&one), 0);
    ASSERT_EQ(dos::findnext(&two), 0);
    EXPECT_STREQ(two.name, "B.TXT");
    // This one was not given to findfirst, so findnext has no search to go on with and must
    // refuse.
    dos::FindData never;
    EXPECT_NE(dos::findnext(&never), 0);
}

TEST_F(DosFindTest, AMissingFolderIsAPlainFailure) {
    EXPECT_EQ(found("C:\\NOPE\\*.*"), Names{});
    EXPECT_EQ(found("H:\\*.*"), Names{});
}

}  // namespace
