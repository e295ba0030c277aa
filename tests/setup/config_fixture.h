// The settings file on its own: drive C: on a fresh folder holding only the file, the
// heap and DOS started, an adapter chosen; and the file's bytes built by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/program.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/heap/heap.h"
#include "platform/settings.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "video/video_modes.h"
#include "platform/little_endian.h"

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline unsigned get16(const Bytes& b, std::size_t at) { return get_le16(b.data() + at); }

// The checksum field: the 16-bit sum of the first `size` bytes, the field counted as 0.
inline void seal(Bytes& b, std::size_t size) {
    put16(b, 46, 0);
    unsigned sum = 0;
    for (std::size_t i = 0; i < size && i < b.size(); ++i) sum += b[i];
    put16(b, 46, sum & 0xFFFF);
}

// The record as the program's writer lays it out.
inline Bytes image_of(const Config& c) {
    Bytes b(config_bytes);
    writeConfigImage(c, b.data());
    return b;
}

class ConfigFixture : public ::testing::Test {
protected:
    TempDir c_drive;
    std::string program;

    void SetUp() override {
        settings::mutable_for_tests() = settings::Settings{};
        settings::mutable_for_tests().drives[2] = c_drive.path();
        heap::init(640 * 1024);
        dos::init(program_file().c_str());
        program = dos::program_argv0();
        programPath = program.c_str();
        std::strcpy(programDir, "C:\\");
    }
    void TearDown() override {
        close_video();
        forcedAdapter = 0;
        bios::flush_keys();
        settings::mutable_for_tests() = settings::Settings{};
    }
    // The adapter the video layer finds from here on (a code of forcedAdapter).
    static void use_adapter(int code) {
        close_video();
        forcedAdapter = code;
        ASSERT_EQ(check_video_adapter(), 1);
    }
};
