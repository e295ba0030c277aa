// DOS calls through the vectors: version, break flag, hooks and critical errors.
#include <string>

#include "tests/platform/dos_fixture.h"

namespace {

// What the program's hooks do: count, note the critical error, answer "ignore".
int critical_errors = 0;
int dos_calls = 0;
bool critical_error_seen = false;
// The handler that stood at 21h before the hook. dos_call_wrapper calls through it, so hook() has
// to fill it first.
dos::Handler saved_dos = nullptr;

// Runs at vector 24h while the wrapper is still inside saved_dos, so the flag set here is what the
// wrapper finds when that call returns. AH is kept.
void note_critical_error(dos::Call& call) {
    ++critical_errors;
    critical_error_seen = true;
    call.ax = static_cast<uint16_t>(call.ax & 0xFF00);  // AL = 0: ignore
}

// The wrapper the program keeps at 21h: a call that met a critical error fails with
// carry set and AX = 0.
void dos_call_wrapper(dos::Call& call) {
    ++dos_calls;
    // Cleared before each call, or one critical error would make later, successful calls fail too.
    critical_error_seen = false;
    saved_dos(call);
    if (critical_error_seen) {
        call.carry = true;
        // Replaces whatever error code the service left in AX.
        call.ax = 0;
    }
}

class DosCallsTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        critical_errors = dos_calls = 0;
    }
    // The old vector has to be saved before the new one is set. Calling this twice without
    // restoring 21h in between would save the wrapper as its own predecessor, and the next DOS
    // call would recurse without end.
    static void hook() {
        saved_dos = dos::get_vector(0x21);
        dos::set_vector(0x21, dos_call_wrapper);
        dos::set_vector(0x24, note_critical_error);
    }
    // Every way the program meets a drive: each must fail.
    static void use_drive(const std::string& letter) {
        std::string file = letter + ":\\X.TXT";
        EXPECT_EQ(dos::fopen(file.c_str(), "rb"), nullptr);
        EXPECT_EQ(dos::fopen(file.c_str(), "wb"), nullptr);
        dos::FindData data;
        EXPECT_NE(dos::findfirst((letter + ":\\*.*").c_str(), &data, 0), 0);
        EXPECT_FALSE(dos::change_directory((letter + ":\\").c_str()));
        char dir[80];
        // Drives count from 1 here, so "A" gives 1, while 0 asks for the current drive;
        // drive_ready and set_current_drive count from 0 for A.
        EXPECT_FALSE(dos::current_directory(letter[0] - 'A' + 1, dir, sizeof dir));
        EXPECT_FALSE(dos::remove(file.c_str()));
    }
};

TEST_F(DosCallsTest, VersionAndBreakFlag) {
    settings::mutable_for_tests().dos_major = 3;
    settings::mutable_for_tests().dos_minor = 30;
    dos::init(nullptr);
    EXPECT_EQ(dos::version_major(), 3);
    EXPECT_EQ(dos::version_minor(), 30);
    EXPECT_FALSE(dos::break_checking());
    dos::set_break_checking(true);
    EXPECT_TRUE(dos::break_checking());
}

TEST_F(DosCallsTest, DefaultVectors) {
    EXPECT_EQ(dos::get_vector(0x21), &dos::builtin_services);
    for (int v : {0x05, 0x1B, 0x23, 0x24}) EXPECT_NE(dos::get_vector(v), nullptr) << v;
    EXPECT_EQ(dos::get_vector(0x33), nullptr);
    // 256 is one past the last interrupt number and must give a null handler.
    EXPECT_EQ(dos::get_vector(256), nullptr);
    dos::set_vector(0x33, note_critical_error);
    EXPECT_EQ(dos::get_vector(0x33), &note_critical_error);
    // A new init drops the handler set at 33h, which leaves that vector empty again.
    dos::init(nullptr);
    EXPECT_EQ(dos::get_vector(0x33), nullptr);

    dos::Call call;
    // The service's result decides the carry flag: true leaves it clear, false sets it and AX
    // keeps the service's code, 5 in the second call.
    call.service = [](dos::Call&) { return true; };
    dos::dispatch(call);
    EXPECT_FALSE(call.carry);
    call.service = [](dos::Call& c) {
        c.ax = 5;
        return false;
    };
    dos::dispatch(call);
    EXPECT_TRUE(call.carry);
    EXPECT_EQ(call.ax, 5);
}

TEST_F(DosCallsTest, EveryOperationPassesTheHookAtVector21) {
    hook();
    c_drive.write("A.TXT", "a");
    struct Case {
        const char* what;
        void (*run)();
    };
    // Lambdas without captures convert to the plain function pointer in Case. Some of these
    // operations name files that were not created, as what counts is that the call went through
    // 21h, not whether it succeeded.
    const Case cases[] = {
        {"fopen and fclose", [] { dos::fclose(dos::fopen("C:\\A.TXT", "rb")); }},
        {"findfirst", [] { dos::FindData d; dos::findfirst("C:\\*.*", &d, 0); }},
        {"change_directory", [] { dos::change_directory("C:\\"); }},
        {"current_directory", [] { char b[80]; dos::current_directory(0, b, sizeof b); }},
        {"current_drive", [] { dos::current_drive(); }},
        {"set_current_drive", [] { dos::set_current_drive(2); }},
        {"remove", [] { dos::remove("C:\\NONE.TXT"); }},
        {"rename", [] { dos::rename("C:\\NONE.TXT", "C:\\B.TXT"); }},
        {"drive_ready", [] { dos::drive_ready(2); }},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that calls made by an earlier operation cannot stand in for this
        // one.
        dos_calls = 0;
        c.run();
        EXPECT_GT(dos_calls, 0) << c.what;
    }
}

TEST_F(DosCallsTest, ADriveWithoutDiskFailsThroughTheCriticalErrorHook) {
    hook();
    use_drive("A");
    EXPECT_GT(critical_errors, 0);
    EXPECT_FALSE(dos::drive_ready(0));

    // The raw call as the program's wrapper returns it: carry set, AX = 0.
    dos::Call call;
    // The critical error runs the 24h hook, which sets the flag; the service then puts 21 in AX
    // and fails, and the wrapper turns that 21 into 0.
    call.service = [](dos::Call& c) {
        dos::critical_error();
        c.ax = 21;
        return false;
    };
    dos::dispatch(call);
    EXPECT_TRUE(call.carry);
    EXPECT_EQ(call.ax, 0);
}

TEST_F(DosCallsTest, WithoutAHookTheCallFailsToo) {
    use_drive("A");
    use_drive("B");
    // Drive A can become the current drive without a disk in it; a file name without a drive
    // letter then fails there as well.
    dos::set_current_drive(0);
    EXPECT_EQ(dos::current_drive(), 0);
    EXPECT_EQ(dos::fopen("X.TXT", "rb"), nullptr);
}

// Unlike A without a disk, a letter with no drive behind it fails without raising a critical
// error, so the 24h hook must not run.
TEST_F(DosCallsTest, AnUnmappedDriveIsAPlainFailure) {
    hook();
    use_drive("H");
    EXPECT_EQ(critical_errors, 0);
}

TEST_F(DosCallsTest, AMappedDiskette) {
    TempDir floppy;
    floppy.write("X.TXT", "on a");
    map_drive('A', floppy.path());
    // The hooks go in after init, since init puts vectors back to their defaults.
    dos::init(nullptr);
    hook();
    EXPECT_TRUE(dos::drive_ready(0));
    EXPECT_EQ(dos_read("A:\\X.TXT"), "on a");
    EXPECT_EQ(critical_errors, 0);
}

}  // namespace
