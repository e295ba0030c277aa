// The program's own interrupt hooks, as start-up installs them: Ctrl-Break, Ctrl-C and
// Print Screen do nothing, a critical error fails the DOS call it happened in, and the
// exit gives every vector back.
#include "shell/hooks.h"

#include "tests/platform/dos_fixture.h"

namespace {

class Hooks : public DosTest {
protected:
    void TearDown() override {
        unhookBreakAndErrors();
        unhookPrintScreen();
        DosTest::TearDown();
    }
};

struct Outcome {
    bool carry;
    uint16_t ax;
};

// A DOS call whose work meets a critical error (or not) and would have succeeded.
Outcome call_meeting(bool criticalError) {
    dos::Call call;
    call.context = &criticalError;
    call.service = [](dos::Call& c) {
        if (*static_cast<bool*>(c.context)) dos::critical_error();
        c.ax = 21;
        return true;
    };
    dos::dispatch(call);
    return {call.carry, call.ax};
}

TEST_F(Hooks, ACriticalErrorFailsItsCallWithCodeZero) {
    hookBreakAndErrors();
    const Outcome failed = call_meeting(true);
    EXPECT_TRUE(failed.carry);
    EXPECT_EQ(failed.ax, 0);
    // The flag is cleared for the next call: one without an error goes through as it is.
    const Outcome fine = call_meeting(false);
    EXPECT_FALSE(fine.carry);
    EXPECT_EQ(fine.ax, 21);
    // Drive A: has no disk: the call fails and no prompt is shown.
    EXPECT_EQ(dos::fopen("A:\\X.TXT", "rb"), nullptr);
}

TEST_F(Hooks, TheCriticalErrorHandlerAnswersIgnore) {
    hookBreakAndErrors();
    dos::Call call;
    call.ax = 0x3A02;  // allowed answers in AH, drive C: in AL
    dos::get_vector(0x24)(call);
    EXPECT_EQ(call.ax & 0xFF, 0);
    EXPECT_EQ(criticalErrorSeen, 0xFF);
}

TEST_F(Hooks, BreakAndPrintScreenDoNothingAndEveryVectorComesBack) {
    const int vectors[] = {0x05, 0x1B, 0x21, 0x23, 0x24};
    dos::Handler before[5];
    for (int i = 0; i < 5; ++i) before[i] = dos::get_vector(vectors[i]);
    hookBreakAndErrors();
    hookPrintScreen();
    for (int i = 0; i < 5; ++i) EXPECT_NE(dos::get_vector(vectors[i]), before[i]) << std::hex << vectors[i];
    for (int v : {0x05, 0x1B, 0x23}) {
        dos::Call call;
        call.ax = 0x1234;
        dos::get_vector(v)(call);
        EXPECT_EQ(call.ax, 0x1234) << std::hex << v;
        EXPECT_FALSE(call.carry) << std::hex << v;
    }
    // A second hook keeps the first saved vectors, so the way out still restores DOS's.
    hookBreakAndErrors();
    hookPrintScreen();
    unhookBreakAndErrors();
    unhookPrintScreen();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dos::get_vector(vectors[i]), before[i]) << std::hex << vectors[i];
}

}  // namespace

namespace {

TEST_F(Hooks, DosVersionAtLeast) {
    struct Case {
        int runningMajor, runningMinor, major, minor, want;
    } const cases[] = {
        {1, 10, 2, 0, 0}, {2, 0, 2, 0, -1}, {2, 11, 2, 0, -1}, {5, 0, 2, 0, -1}, {3, 30, 3, 31, 0},
        {3, 31, 3, 30, -1}, {4, 0, 5, 0, 0}, {6, 22, 6, 22, -1},
    };
    for (const Case& c : cases) {
        settings::mutable_for_tests().dos_major = c.runningMajor;
        settings::mutable_for_tests().dos_minor = c.runningMinor;
        dos::init(nullptr);
        EXPECT_EQ(dosVersionAtLeast(c.major, c.minor), c.want)
            << c.runningMajor << "." << c.runningMinor << " >= " << c.major << "." << c.minor;
    }
}

}  // namespace
