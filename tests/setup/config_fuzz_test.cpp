// Damaged settings files by the hundred: whatever QMX_DEMO.CFG holds, loading ends with
// a record whose every setting lies in its range and fits this computer (the file's own
// or the defaults after the warning). A fixed seed makes every run try the same files;
// the sanitizer build runs them too.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/program.h"
#include "output/channel.h"
#include "output/formats.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/settings.h"
#include "setup/config_file.h"
#include "tests/setup/config_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "video/video_modes.h"

namespace {

constexpr int inputs = 600;

class ConfigFuzz : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        use_adapter(9);
    }
};

TEST_F(ConfigFuzz, AnyFileLoadsAsARecordInRange) {
    std::mt19937 random(19930601);
    auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    Config defaults;
    setConfigDefaults(defaults);
    const Bytes valid = image_of(defaults);
    int accepted = 0, refused = 0;
    for (int i = 0; i < inputs; ++i) {
        Bytes file = valid;
        const unsigned kind = below(6);
        switch (kind) {
        case 0:  // bytes changed anywhere, the checksum made right again half of the time
            for (unsigned n = 1 + below(6); n > 0; --n) file[below(config_bytes)] = static_cast<uint8_t>(random());
            if (below(2)) seal(file, config_bytes);
            break;
        case 1: {  // one setting on any value, sealed, so that only its range can refuse it
            const unsigned at = 48 + 2 * below(21);
            const unsigned v = below(3) ? below(12) : static_cast<unsigned>(random() & 0xFFFF);
            file[at] = static_cast<uint8_t>(v);
            file[at + 1] = static_cast<uint8_t>(v >> 8);
            seal(file, config_bytes);
            break;
        }
        case 2: {  // another version and record size, sealed over what that size covers
            const unsigned size = below(4) ? 40 + below(60) : static_cast<unsigned>(random() & 0xFFFF);
            file[42] = static_cast<uint8_t>(below(2) ? 116 : random());
            file[43] = static_cast<uint8_t>(below(2) ? 0 : random());
            file[44] = static_cast<uint8_t>(size);
            file[45] = static_cast<uint8_t>(size >> 8);
            file.resize(below(2) ? config_bytes : below(config_bytes + 20));
            seal(file, size);
            break;
        }
        case 3:  // cut anywhere
            file.resize(below(config_bytes + 1));
            break;
        case 4:  // longer than a record
            file.resize(config_bytes + below(200), static_cast<uint8_t>(random()));
            break;
        default:  // any bytes at all
            file.resize(below(200));
            for (auto& b : file) b = static_cast<uint8_t>(random());
        }
        c_drive.write("QMX_DEMO.CFG", std::string(file.begin(), file.end()));
        // A key for the warning, as a user gives it.
        bios::flush_keys();
        bios::push_key({' ', 0x39});
        testing::internal::CaptureStdout();
        Config c;
        const int result = loadConfig(c);
        const std::string out = testing::internal::GetCapturedStdout();
        bios::flush_keys();

        const std::string what = "input " + std::to_string(i) + " of kind " + std::to_string(kind);
        if (result) {
            ++accepted;
            EXPECT_TRUE(out.empty()) << what;
        } else {
            ++refused;
            EXPECT_EQ(image_of(c), valid) << what << ": the defaults";
        }
        EXPECT_EQ(c.recordSize, config_bytes) << what;
        EXPECT_LE(c.useMouse, 1) << what;
        int driver = 0, driverMode = 0;
        EXPECT_NE(mode_driver(c.videoMode, &driver, &driverMode), 0) << what << ": a mode of this adapter";
        EXPECT_LT(c.outputFormat, output_format_count) << what;
        EXPECT_LE(c.scaleToFit, 1) << what;
        EXPECT_LE(c.fusionDots, 1) << what;
        EXPECT_LE(c.toPrinter, 1) << what;
        if (c.toPrinter && c.outputFormat < output_format_count) {
            EXPECT_FALSE(outputFormats[c.outputFormat].diskOnly) << what;
        }
        EXPECT_LT(c.port, port_number_count) << what;
        EXPECT_LE(c.handshake, 3) << what;
        EXPECT_LE(c.interocular, 2) << what;
        EXPECT_LE(c.monochrome, 1) << what;
        EXPECT_LE(c.sound, 1) << what;
        EXPECT_LE(c.colorMap.quantumShift, 3) << what;
        EXPECT_LE(c.colorMap.relative, 1) << what;
        if (HasFailure()) return;
    }
    EXPECT_GT(accepted, 30);
    EXPECT_GT(refused, 300);
}

}  // namespace
