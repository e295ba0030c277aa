// How host folders and names appear on a DOS drive.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/dos_fixture.h"

namespace {

class DosNamesTest : public DosTest {
protected:
    // The DOS names of a folder, as a search for everything lists them.
    static std::vector<std::string> names_in(const std::string& pattern) {
        std::vector<std::string> names;
        dos::FindData data;
        for (int r = dos::findfirst(pattern.c_str(), &data, dos::attr_directory | dos::attr_hidden); r == 0;
             r = dos::findnext(&data))
            names.emplace_back(data.name);
        return names;
    }
};

TEST_F(DosNamesTest, HostNamesAsDosShowsThem) {
    for (const char* name : {"readme.txt", "Pic.PCX", "A.TXT", "a.txt", "LongName Picture.pcx", "longname2.pcx",
                             "photo.jpeg", "My File.txt", ".hidden", "name."})
        c_drive.write(name, "x");
    // 8.3 names in upper case; the rest (and a case twin) under aliases, numbered in
    // order of the host names.
    std::vector<std::string> expected = {"A.TXT",        "A~1.TXT",  "HIDDEN~1", "LONGNA~1.PCX", "LONGNA~2.PCX",
                                         "MYFILE~1.TXT", "NAME~1",   "PHOTO~1.JPE", "PIC.PCX", "README.TXT"};
    EXPECT_EQ(names_in("C:\\*.*"), expected);
}

TEST_F(DosNamesTest, AliasesStayTheSameForTheRun) {
    c_drive.write("LongName Picture.pcx", "first");
    c_drive.write("longname2.pcx", "second");
    ASSERT_EQ(names_in("C:\\*.PCX"), (std::vector<std::string>{"LONGNA~1.PCX", "LONGNA~2.PCX"}));
    // A newcomer that sorts first still gets the next free number.
    c_drive.write("LongName A.pcx", "third");
    EXPECT_EQ(names_in("C:\\*.PCX"), (std::vector<std::string>{"LONGNA~1.PCX", "LONGNA~2.PCX", "LONGNA~3.PCX"}));
    EXPECT_EQ(dos_read("C:\\LONGNA~1.PCX"), "first");
    EXPECT_EQ(dos_read("C:\\longna~3.pcx"), "third");
}

// The alias of the k-th long name of one stem, in order of host names: the number
// takes the place of the stem's last letters as it grows.
std::string nth_alias(const std::string& stem6, unsigned k, const std::string& ext) {
    const std::string number = "~" + std::to_string(k);
    return stem6.substr(0, 8 - number.size()) + number + "." + ext;
}

TEST_F(DosNamesTest, TenThousandLongNamesGetDistinctAliasesThatStay) {
    constexpr unsigned n = 10000;
    std::vector<std::string> hosts;
    for (unsigned i = 0; i < n; ++i) {
        hosts.push_back("a long name " + std::to_string(i) + ".pcx");
        c_drive.write(hosts.back(), std::to_string(i));
    }
    c_drive.write("SHORT.PCX", "short");
    std::vector<std::string> sorted = hosts;
    std::sort(sorted.begin(), sorted.end());
    std::map<std::string, std::string> alias_of;  // host name -> the alias it must have
    for (unsigned k = 0; k < n; ++k) alias_of[sorted[k]] = nth_alias("ALONGN", k + 1, "PCX");

    std::vector<std::string> expected;
    for (const auto& [host_name, alias] : alias_of) expected.push_back(alias);
    expected.push_back("SHORT.PCX");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in("C:\\*.*"), expected);
    for (unsigned i : {0u, 1u, 9u, 10u, 99u, 100u, 999u, 1000u, 9999u})
        EXPECT_EQ(dos_read(("C:\\" + alias_of[hosts[i]]).c_str()), std::to_string(i)) << hosts[i];

    // A name that goes and one that comes: the others keep theirs, the newcomer gets the
    // next number, and the name that went keeps its alias when it comes back.
    const std::string gone = hosts[5];
    ASSERT_EQ(::unlink(c_drive.file(gone).c_str()), 0);
    c_drive.write("a long name again.pcx", "again");
    std::vector<std::string> after = names_in("C:\\*.*");
    EXPECT_EQ(after.size(), n + 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), alias_of[gone]), 0);
    EXPECT_EQ(dos_read(("C:\\" + nth_alias("ALONGN", n + 1, "PCX")).c_str()), "again");
    c_drive.write(gone, "back");
    EXPECT_EQ(dos_read(("C:\\" + alias_of[gone]).c_str()), "back");
    for (unsigned i : {0u, 10u, 1000u, 9999u})
        EXPECT_EQ(dos_read(("C:\\" + alias_of[hosts[i]]).c_str()), std::to_string(i)) << hosts[i];
}

TEST_F(DosNamesTest, LookupsIgnoreCaseAndKnowAliases) {
    make_dir("Games");
    c_drive.write("Games/ReadMe.TXT", "hello");
    c_drive.write("Games/a long name.txt", "long");
    struct Case {
        const char* dos_path;
        const char* host_name;  // below C:'s folder
    };
    const Case cases[] = {
        {"C:\\GAMES\\README.TXT", "Games/ReadMe.TXT"},
        {"c:/games/readme.txt", "Games/ReadMe.TXT"},
        {"C:\\GAMES\\ALONGN~1.TXT", "Games/a long name.txt"},
        {"C:\\Games\\A Long Name.TXT", "Games/a long name.txt"},
        {"C:\\GAMES\\.\\README.TXT", "Games/ReadMe.TXT"},
        {"C:\\..\\..\\GAMES\\README.TXT", "Games/ReadMe.TXT"},  // ".." at the root stays there
        {"C:\\GAMES\\..\\..\\GAMES\\NEW.TXT", "Games/NEW.TXT"},  // not there yet: the name it would get
        {"C:\\", ""},
    };
    for (const Case& c : cases) {
        auto host = dos::host_path(c.dos_path);
        ASSERT_TRUE(host) << c.dos_path;
        EXPECT_EQ(*host, this->host(c.host_name)) << c.dos_path;
    }
    EXPECT_EQ(dos_read("c:\\games\\readme.txt"), "hello");
    EXPECT_FALSE(dos::host_path("C:\\NOPE\\README.TXT"));
    EXPECT_FALSE(dos::host_path("C:\\GAMES\\README.TXT\\X"));
}

TEST_F(DosNamesTest, LinksLeadingOutOfTheDriveAreNotFollowed) {
    TempDir outside;
    outside.write("secret.txt", "outside");
    make_dir("sub");
    c_drive.write("sub/inner.txt", "inside");
    ASSERT_EQ(::symlink(outside.path().c_str(), c_drive.file("out").c_str()), 0);
    ASSERT_EQ(::symlink(outside.file("secret.txt").c_str(), c_drive.file("SECRET.TXT").c_str()), 0);
    ASSERT_EQ(::symlink(c_drive.file("sub").c_str(), c_drive.file("in").c_str()), 0);

    EXPECT_FALSE(dos::host_path("C:\\OUT\\SECRET.TXT"));
    EXPECT_EQ(dos_read("C:\\OUT\\SECRET.TXT"), "<none>");
    EXPECT_EQ(dos_read("C:\\SECRET.TXT"), "<none>");
    EXPECT_FALSE(dos::change_directory("C:\\OUT"));
    EXPECT_EQ(names_in("C:\\*.*"), (std::vector<std::string>{"IN", "SUB"}));
    // Creating the hidden name does not write through the link.
    EXPECT_FALSE(dos_write("C:\\SECRET.TXT", "changed"));
    EXPECT_EQ(outside.read("secret.txt"), "outside");
    // A link that stays inside the drive is followed.
    EXPECT_EQ(dos_read("C:\\IN\\INNER.TXT"), "inside");
}

TEST_F(DosNamesTest, PathsLongerThanEightyCharactersAreRefused) {
    c_drive.write("A.TXT", "a");
    std::string dots;
    for (int i = 0; i < 36; ++i) dots += "\\.";
    std::string eighty = "C:" + dots + "\\A.TXT";
    std::string eighty_one = "C:\\" + dots + "\\A.TXT";
    ASSERT_EQ(eighty.size(), 80u);
    ASSERT_EQ(eighty_one.size(), 81u);
    EXPECT_EQ(dos_read(eighty.c_str()), "a");
    EXPECT_EQ(dos_read(eighty_one.c_str()), "<none>");
    EXPECT_FALSE(dos::host_path(eighty_one.c_str()));
    EXPECT_FALSE(dos::change_directory(("C:" + dots + dots).c_str()));
}

TEST_F(DosNamesTest, CreatedFilesReplaceACaseTwinOrGetUpperCaseNames) {
    c_drive.write("Report.txt", "old");
    EXPECT_TRUE(dos_write("C:\\REPORT.TXT", "new"));
    EXPECT_EQ(c_drive.read("Report.txt"), "new");
    EXPECT_FALSE(host_exists("REPORT.TXT"));

    struct Case {
        const char* dos_path;
        const char* host_name;
    };
    const Case cases[] = {
        {"c:\\picture.pcx", "PICTURE.PCX"},
        {"C:\\verylongname.text", "VERYLONG.TEX"},  // cut to 8.3 as DOS does
        {"C:noext", "NOEXT"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(dos_write(c.dos_path, "data")) << c.dos_path;
        EXPECT_TRUE(host_exists(c.host_name)) << c.dos_path;
        EXPECT_EQ(dos_read(c.dos_path), "data") << c.dos_path;
    }
    for (const char* bad : {"C:\\A*B.TXT", "C:\\A.B.C", "C:\\", "C:\\NODIR\\X.TXT"})
        EXPECT_FALSE(dos_write(bad, "x")) << bad;
}

}  // namespace
