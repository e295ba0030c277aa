// Streams on DOS files, deleting and renaming.
#include <cstdio>
#include <string>

#include "tests/platform/dos_fixture.h"

namespace {

using DosFilesTest = DosTest;

TEST_F(DosFilesTest, BinaryWriteSeekAndRead) {
    std::string bytes;
    // 7 is odd, so i * 7 runs through all 256 byte values, among them CR, LF and 0x1A, which
    // binary mode must leave alone.
    for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 7);
    ASSERT_TRUE(dos_write("C:\\OUT.BIN", bytes));
    EXPECT_EQ(c_drive.read("OUT.BIN"), bytes);

    dos::File* f = dos::fopen("C:\\OUT.BIN", "rb");
    ASSERT_NE(f, nullptr);
    char four[4];
    ASSERT_EQ(dos::fseek(f, -4, SEEK_END), 0);
    EXPECT_EQ(dos::ftell(f), 9996);
    EXPECT_EQ(dos::fread(four, 1, 4, f), 4u);
    EXPECT_EQ(std::string(four, 4), bytes.substr(9996));
    EXPECT_EQ(dos::fgetc(f), EOF);
    ASSERT_EQ(dos::fseek(f, 5000, SEEK_SET), 0);
    // fgetc gives 0 to 255, while a plain char may be negative: byte 5000 is 35000 % 256 = 184, or
    // -72 as a signed char.
    EXPECT_EQ(dos::fgetc(f), static_cast<unsigned char>(bytes[5000]));
    // Counts from the place the caller has reached, not from how far a buffer was filled: 5001
    // after the fgetc, less 2, is 4999.
    ASSERT_EQ(dos::fseek(f, -2, SEEK_CUR), 0);
    EXPECT_EQ(dos::ftell(f), 4999);
    EXPECT_EQ(dos::fread(four, 2, 2, f), 2u);
    EXPECT_EQ(std::string(four, 4), bytes.substr(4999, 4));
    EXPECT_NE(dos::fseek(f, -1, SEEK_SET), 0);
    // The refused seek leaves no error behind for the close to report.
    EXPECT_EQ(dos::fclose(f), 0);
}

TEST_F(DosFilesTest, UpdateAndAppendModes) {
    c_drive.write("DATA.BIN", "abcdef");
    dos::File* f = dos::fopen("C:\\DATA.BIN", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fgetc(f), 'a');
    EXPECT_EQ(dos::fputc('X', f), 'X');  // at the stream's place, not the read-ahead's
    EXPECT_EQ(dos::ftell(f), 2);
    EXPECT_EQ(dos::fgetc(f), 'c');
    EXPECT_EQ(dos::fclose(f), 0);
    // An update changes the existing file itself, so the host sees it after the close without
    // settle_files; so does the append below.
    EXPECT_EQ(c_drive.read("DATA.BIN"), "aXcdef");

    f = dos::fopen("C:\\DATA.BIN", "ab");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fputc('!', f), '!');
    EXPECT_EQ(dos::ftell(f), 7);
    EXPECT_EQ(dos::fgetc(f), EOF);  // not open for reading
    // A refused read does not fail the close, unlike the refused write in
    // FcloseReportsAFailedWrite.
    EXPECT_EQ(dos::fclose(f), 0);
    EXPECT_EQ(c_drive.read("DATA.BIN"), "aXcdef!");

    f = dos::fopen("C:\\DATA.BIN", "w+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fgetc(f), EOF);
    EXPECT_EQ(dos::fwrite("xyz", 1, 3, f), 3u);
    ASSERT_EQ(dos::fseek(f, 0, SEEK_SET), 0);
    EXPECT_EQ(dos::fgetc(f), 'x');
    EXPECT_EQ(dos::fclose(f), 0);
    // The emptied file was written beside its name: the older one stays until the
    // program waits, and DOS already reads the new one.
    EXPECT_EQ(c_drive.read("DATA.BIN"), "aXcdef!");
    EXPECT_EQ(dos_read("C:\\DATA.BIN"), "xyz");
    dos::settle_files();
    EXPECT_EQ(c_drive.read("DATA.BIN"), "xyz");
}

TEST_F(DosFilesTest, TextModeUsesCrLfAndEndsAtCtrlZ) {
    // A mode with neither b nor t means text here: 8 characters become 10 bytes, with a CR before
    // each LF.
    ASSERT_TRUE(dos_write("C:\\NOTE.TXT", "one\ntwo\n", "w"));
    EXPECT_EQ(c_drive.read("NOTE.TXT"), "one\r\ntwo\r\n");
    // The literal is split because the hex escape would otherwise take the first letters of
    // "after" as further digits.
    c_drive.write("CTRLZ.TXT", "ab\r\ncd\x1A" "after");
    dos::File* f = dos::fopen("C:\\CTRLZ.TXT", "rt");
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    EXPECT_EQ(dos::fread(text, 1, sizeof text, f), 5u);
    EXPECT_STREQ(text, "ab\ncd");
    EXPECT_EQ(dos::fgetc(f), EOF);
    EXPECT_EQ(dos::fclose(f), 0);
}

TEST_F(DosFilesTest, OpenFailures) {
    c_drive.write("LOCKED.TXT", "keep");
    // The folder stays writable, so a new file could still be created beside this one: "wb" has to
    // be refused for the file's own read-only mode.
    ASSERT_EQ(::chmod(c_drive.file("LOCKED.TXT").c_str(), 0444), 0);
    make_dir("DIR");
    struct Case {
        const char* path;
        const char* mode;
    };
    const Case cases[] = {
        {"C:\\MISSING.TXT", "rb"},  {"C:\\MISSING.TXT", "r+b"}, {"C:\\LOCKED.TXT", "wb"},
        {"C:\\LOCKED.TXT", "r+b"},  {"C:\\DIR", "rb"},          {"C:\\X.TXT", "x"},
        {"C:\\X.TXT", "rbb"},       {"C:\\X.TXT", ""},          {nullptr, "rb"},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::fopen(c.path, c.mode), nullptr) << c.path << " " << c.mode;
    // The refused "wb" must not have emptied the file.
    EXPECT_EQ(dos_read("C:\\LOCKED.TXT"), "keep");
}

TEST_F(DosFilesTest, FcloseReportsAFailedWrite) {
    // /dev/full takes no byte: the buffered bytes fail when the stream is closed.
    map_drive('D', "/dev");
    // The drive is mapped in the settings first and init called after, as in SetUp; C: stays
    // mapped and is used again below.
    dos::init(nullptr);
    dos::File* f = dos::fopen("D:\\FULL", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fwrite("0123456789", 1, 10, f), 10u);
    EXPECT_NE(dos::fclose(f), 0);

    f = dos::fopen("D:\\FULL", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fputc('x', f), 'x');
    EXPECT_NE(dos::fflush(f), 0);
    EXPECT_NE(dos::fclose(f), 0);  // the flush before failed

    // Writing to a stream opened for reading fails, and so does its close.
    c_drive.write("IN.TXT", "x");
    f = dos::fopen("C:\\IN.TXT", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fputc('y', f), EOF);
    EXPECT_NE(dos::fclose(f), 0);
    EXPECT_EQ(c_drive.read("IN.TXT"), "x");
}

TEST_F(DosFilesTest, Remove) {
    c_drive.write("gone.txt", "x");
    c_drive.write("LOCKED.TXT", "x");
    ASSERT_EQ(::chmod(c_drive.file("LOCKED.TXT").c_str(), 0444), 0);
    make_dir("DIR");
    EXPECT_TRUE(dos::remove("C:\\GONE.TXT"));
    EXPECT_FALSE(host_exists("gone.txt"));
    // One path for each refusal: already deleted, read-only, a folder, a wildcard, a drive the
    // test does not map. On the host, unlink asks only for a writable folder, so dos::remove has
    // to keep the read-only rule itself.
    for (const char* path : {"C:\\GONE.TXT", "C:\\LOCKED.TXT", "C:\\DIR", "C:\\*.TXT", "H:\\X.TXT"})
        EXPECT_FALSE(dos::remove(path)) << path;
    EXPECT_TRUE(host_exists("LOCKED.TXT"));
    EXPECT_TRUE(host_exists("DIR"));
}

TEST_F(DosFilesTest, Rename) {
    TempDir d_drive;
    map_drive('D', d_drive.path());
    dos::init(nullptr);
    make_dir("sub");
    c_drive.write("old.txt", "1");
    c_drive.write("OTHER.TXT", "2");
    // The old name is found whatever its case, and the new one is stored in upper case. The file
    // was put there by the host, so no DOS write is pending and the rename shows at once.
    EXPECT_TRUE(dos::rename("C:\\OLD.TXT", "c:\\new.txt"));
    EXPECT_EQ(c_drive.read("NEW.TXT"), "1");
    EXPECT_FALSE(host_exists("old.txt"));
    EXPECT_TRUE(dos::rename("C:\\NEW.TXT", "C:\\SUB\\MOVED.TXT"));
    EXPECT_EQ(c_drive.read("sub/MOVED.TXT"), "1");

    struct Case {
        const char* from;
        const char* to;
    };
    const Case refused[] = {
        {"C:\\SUB\\MOVED.TXT", "C:\\OTHER.TXT"},  // never replaces
        {"C:\\SUB\\MOVED.TXT", "D:\\MOVED.TXT"},  // another drive
        {"C:\\MISSING.TXT", "C:\\X.TXT"},
        {"C:\\SUB\\MOVED.TXT", "C:\\NODIR\\X.TXT"},
        {"C:\\SUB\\MOVED.TXT", "C:\\A*.TXT"},
    };
    // Each refusal must leave the source in place, as later rows start from the same MOVED.TXT.
    for (const Case& c : refused) EXPECT_FALSE(dos::rename(c.from, c.to)) << c.from << " -> " << c.to;
    EXPECT_EQ(c_drive.read("OTHER.TXT"), "2");
    EXPECT_EQ(c_drive.read("sub/MOVED.TXT"), "1");
}

}  // namespace
