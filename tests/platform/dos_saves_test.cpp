// Files written beside their names: an older file stays whole until the new one is
// done with, whatever happens meanwhile (a failed write, a delete, a kill), and devices
// are never deleted or renamed.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/dos_fixture.h"

namespace {

namespace fs = std::filesystem;

class DosSavesTest : public DosTest {
protected:
    // Every host name in C:'s folder, hidden ones too, sorted.
    std::vector<std::string> host_names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(c_drive.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static dos::File* open_with(const char* path, const std::string& bytes) {
        dos::File* f = dos::fopen(path, "wb");
        EXPECT_NE(f, nullptr) << path;
        if (f) {
            EXPECT_EQ(dos::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        return f;
    }
    static dos::File*& left_open() {
        static dos::File* f = nullptr;
        return f;
    }
    // Runs `work` in a child process; its exit code, or -1 when a signal ended it.
    template <typename Work>
    static int in_child(Work work) {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(work());
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(DosSavesTest, ANewFileTakesTheNameOfTheOlderOneOnlyOnceItIsDoneWith) {
    c_drive.write("report.txt", "older");
    ASSERT_EQ(::chmod(c_drive.file("report.txt").c_str(), 0640), 0);
    dos::File* f = open_with("C:\\REPORT.TXT", "the new text");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dos::fflush(f), 0);
    EXPECT_EQ(c_drive.read("report.txt"), "older");
    ASSERT_EQ(dos::fclose(f), 0);
    EXPECT_EQ(c_drive.read("report.txt"), "older");
    // Through DOS the file is the new one from its opening on: read, listed, seeked.
    EXPECT_EQ(dos_read("C:\\REPORT.TXT"), "the new text");
    dos::FindData found;
    ASSERT_EQ(dos::findfirst("C:\\*.*", &found, 0), 0);
    EXPECT_STREQ(found.name, "REPORT.TXT");
    EXPECT_EQ(found.size, 12u);
    EXPECT_NE(dos::findnext(&found), 0);  // and nothing else, the data's own file neither

    dos::settle_files();  // the program waits
    EXPECT_EQ(c_drive.read("report.txt"), "the new text");
    EXPECT_EQ(host_names(), std::vector<std::string>{"report.txt"});
    struct stat st {};
    ASSERT_EQ(::stat(c_drive.file("report.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DosSavesTest, AWriteThatIsNotCompletedLeavesTheOlderFile) {
    struct Case {
        const char* what;
        void (*steps)();
        const char* seen;  // what DOS reads under the name afterwards
    };
    const Case cases[] = {
        {"deleted after a failure",
         [] {
             dos::File* f = open_with("C:\\REPORT.TXT", "half");
             EXPECT_EQ(dos::fclose(f), 0);
             EXPECT_TRUE(dos::remove("C:\\REPORT.TXT"));
         },
         "older"},
        {"still open at the end of the run", [] {
             left_open() = open_with("C:\\REPORT.TXT", "half");
             EXPECT_EQ(dos::fflush(left_open()), 0);
         },
         "half"},
        {"renamed away", [] {
             EXPECT_EQ(dos::fclose(open_with("C:\\REPORT.TXT", "moved")), 0);
             EXPECT_TRUE(dos::rename("C:\\REPORT.TXT", "C:\\MOVED.TXT"));
             EXPECT_EQ(dos_read("C:\\MOVED.TXT"), "moved");
         },
         "older"},
        {"a write beyond the file-size limit", [] {
             const int code = in_child([] {
                 ::signal(SIGXFSZ, SIG_IGN);
                 rlimit limit{3, 3};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
                 dos::File* f = dos::fopen("C:\\REPORT.TXT", "wb");
                 if (!f) return 1;
                 dos::fwrite("more than three", 1, 15, f);
                 const bool failed = dos::fclose(f) != 0;
                 dos::end_files();
                 return failed ? 0 : 2;
             });
             EXPECT_EQ(code, 0);
         },
         "older"},
    };
    for (const Case& c : cases) {
        c_drive.write("report.txt", "older");
        c.steps();
        EXPECT_EQ(dos_read("C:\\REPORT.TXT"), c.seen) << c.what;
        dos::end_files();
        if (left_open()) dos::fclose(left_open());
        left_open() = nullptr;
        EXPECT_EQ(c_drive.read("report.txt"), "older") << c.what;
        ::unlink(c_drive.file("MOVED.TXT").c_str());
        EXPECT_EQ(host_names(), std::vector<std::string>{"report.txt"}) << c.what;
    }
    // What was renamed away is a file of its own and takes its new name, in another
    // folder too; a new file is listed as DOS made it.
    c_drive.write("report.txt", "older");
    make_dir("SUB");
    EXPECT_EQ(dos::fclose(open_with("C:\\REPORT.TXT", "moved")), 0);
    EXPECT_TRUE(dos::rename("C:\\REPORT.TXT", "C:\\MOVED.TXT"));
    EXPECT_EQ(dos::fclose(open_with("C:\\N.TXT", "sub")), 0);
    EXPECT_TRUE(dos::rename("C:\\N.TXT", "C:\\SUB\\N.TXT"));
    dos::FindData found;
    ASSERT_EQ(dos::findfirst("C:\\SUB\\N.TXT", &found, 0), 0);
    EXPECT_EQ(found.size, 3u);
    dos::settle_files();
    EXPECT_EQ(c_drive.read("MOVED.TXT"), "moved");
    EXPECT_EQ(c_drive.read("SUB/N.TXT"), "sub");
    EXPECT_EQ(c_drive.read("report.txt"), "older");
    EXPECT_EQ(host_names(), (std::vector<std::string>{"MOVED.TXT", "SUB", "report.txt"}));
}

TEST_F(DosSavesTest, FilesTakeTheirNamesEachWhenItIsDoneWith) {
    // Three files at once: one finished, one still open, one whose writing failed and
    // was then written again whole (a save tried again once the disk has room).
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) c_drive.write(name, "older");
    dos::File* open = open_with("C:\\A.TXT", "new a");
    const int code = in_child([] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{3, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool failed = dos::fclose(open_with("C:\\C.TXT", "too long")) != 0;
        limit.rlim_cur = RLIM_INFINITY;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool again = dos::fclose(open_with("C:\\C.TXT", "new c")) == 0;
        dos::settle_files();
        return (failed ? 0 : 1) | (again ? 0 : 2);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dos::fclose(open_with("C:\\B.TXT", "new b")), 0);
    dos::settle_files();
    EXPECT_EQ(c_drive.read("a.txt"), "older");
    EXPECT_EQ(c_drive.read("b.txt"), "new b");
    EXPECT_EQ(c_drive.read("c.txt"), "new c");
    ASSERT_EQ(dos::fclose(open), 0);
    dos::settle_files();
    EXPECT_EQ(c_drive.read("a.txt"), "new a");
    EXPECT_EQ(host_names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(DosSavesTest, AKilledRunLeavesTheOlderFileAndNoNewOneAndTheNextStartClearsUp) {
    c_drive.write("report.txt", "older");
    // Beside them: a user's own hidden file of a like name, the data of a live process
    // (pid 1), and what an earlier run under this very process number left.
    c_drive.write(".~qmx-my-notes", "a user's own hidden file");
    c_drive.write(".~qmx-1-0badc0de-1", "another process's");
    c_drive.write(".~qmx-" + std::to_string(::getpid()) + "-00000000-1", "an earlier run's");
    const int code = in_child([] {
        dos::fclose(open_with("C:\\REPORT.TXT", "new"));
        dos::fclose(open_with("C:\\NEW.TXT", "new"));
        open_with("C:\\OPEN.TXT", "new");
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(c_drive.read("report.txt"), "older");
    std::vector<std::string> names = host_names();
    EXPECT_EQ(names.size(), 7u);  // the older file, the three above and three more
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; }), 6);
    // DOS does not see them, not even as hidden files; the user's file it does.
    dos::FindData found;
    ASSERT_EQ(dos::findfirst("C:\\*.*", &found, dos::attr_hidden | dos::attr_system), 0);
    std::vector<std::string> seen{found.name};
    while (dos::findnext(&found) == 0) seen.push_back(found.name);
    EXPECT_EQ(seen, (std::vector<std::string>{"REPORT.TXT", "~QMX-M~1"}));

    dos::init(nullptr);  // the next start
    EXPECT_EQ(host_names(), (std::vector<std::string>{".~qmx-1-0badc0de-1", ".~qmx-my-notes", "report.txt"}));
}

TEST_F(DosSavesTest, AFileBehindALinkIsReplacedAndTheLinkStays) {
    make_dir("data");
    c_drive.write("data/real.txt", "older");
    ASSERT_EQ(::symlink("data/real.txt", c_drive.file("link.txt").c_str()), 0);
    ASSERT_TRUE(dos_write("C:\\LINK.TXT", "new"));
    struct stat st {};
    ASSERT_EQ(::lstat(c_drive.file("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(c_drive.read("data/real.txt"), "new");
    EXPECT_EQ(host_names(), (std::vector<std::string>{"data", "link.txt"}));
}

TEST_F(DosSavesTest, AWritableFileInAFolderWhereNothingCanBeCreatedIsWrittenInPlace) {
    make_dir("locked");
    c_drive.write("locked/file.txt", "older");
    // Root may create anywhere: the child is then an ordinary user who owns both.
    ASSERT_EQ(::chmod(c_drive.path().c_str(), 0755), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(c_drive.file("locked").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(c_drive.file("locked/file.txt").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(c_drive.file("locked").c_str(), 0555), 0);
    const int code = in_child([] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 100;
        const bool written = dos_write("C:\\LOCKED\\FILE.TXT", "new");
        const bool created = dos::fopen("C:\\LOCKED\\OTHER.TXT", "wb") != nullptr;
        return (written ? 0 : 1) | (created ? 2 : 0);
    });
    ::chmod(c_drive.file("locked").c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(c_drive.read("locked/file.txt"), "new");
}

TEST_F(DosSavesTest, DevicesAreNeitherDeletedNorRenamed) {
    struct Node {
        const char* host_name;
        const char* dos_path;
        mode_t type;
        dev_t device;
    };
    std::vector<Node> nodes = {{"pipe", "C:\\PIPE", S_IFIFO, 0}};
    ASSERT_EQ(::mkfifo(c_drive.file("pipe").c_str(), 0666), 0);
    // Device nodes need root; a pipe stands for them otherwise.
    if (::geteuid() == 0) {
        nodes.push_back({"null", "C:\\NULL", S_IFCHR, makedev(1, 3)});
        nodes.push_back({"full", "C:\\FULL.", S_IFCHR, makedev(1, 7)});
        for (const Node& n : nodes)
            if (n.type == S_IFCHR) {
                ASSERT_EQ(::mknod(c_drive.file(n.host_name).c_str(), S_IFCHR | 0666, n.device), 0);
            }
    }
    for (const Node& n : nodes) {
        EXPECT_FALSE(dos::remove(n.dos_path)) << n.host_name;
        EXPECT_FALSE(dos::rename(n.dos_path, "C:\\X092264.BM")) << n.host_name;
        if (n.type == S_IFCHR) {
            // Written as a device is written: in place, with nothing beside it.
            dos::File* f = dos::fopen(n.dos_path, "wb");
            ASSERT_NE(f, nullptr) << n.host_name;
            dos::fwrite("bytes", 1, 5, f);
            dos::fclose(f);
            dos::end_files();
        }
        struct stat st {};
        ASSERT_EQ(::lstat(c_drive.file(n.host_name).c_str(), &st), 0) << n.host_name;
        EXPECT_EQ(st.st_mode & S_IFMT, n.type) << n.host_name;
        if (n.type == S_IFCHR) {
            EXPECT_EQ(st.st_rdev, n.device) << n.host_name;
        }
    }
    EXPECT_EQ(host_names().size(), nodes.size());
}

}  // namespace
