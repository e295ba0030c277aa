// A virtual PC whose drive C: is a fresh temporary folder, for the DOS tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/settings.h"
#include "tests/support/temp_dir.h"

class DosTest : public ::testing::Test {
protected:
    TempDir c_drive;

    void SetUp() override {
        settings::mutable_for_tests() = settings::Settings{};
        map_drive('C', c_drive.path());
        dos::init(nullptr);
    }
    // Leaves no drive on a folder that is about to be removed.
    void TearDown() override {
        settings::mutable_for_tests() = settings::Settings{};
        dos::init(nullptr);
    }

    static void map_drive(char letter, const std::string& folder) {
        settings::mutable_for_tests().drives[static_cast<std::size_t>(letter - 'A')] = folder;
    }
    // The real host path of something below C:'s folder ("" for the folder itself).
    std::string host(const std::string& name) const {
        char real[PATH_MAX];
        std::string root = ::realpath(c_drive.path().c_str(), real) ? real : c_drive.path();
        return name.empty() ? root : root + "/" + name;
    }
    void make_dir(const std::string& name) const { ASSERT_EQ(::mkdir(c_drive.file(name).c_str(), 0755), 0) << name; }
    bool host_exists(const std::string& name) const {
        struct stat st {};
        return ::lstat(c_drive.file(name).c_str(), &st) == 0;
    }
    // What a DOS file holds, or "<none>" when it cannot be opened.
    static std::string dos_read(const char* path) {
        dos::File* f = dos::fopen(path, "rb");
        if (!f) return "<none>";
        std::string text;
        for (int c; (c = dos::fgetc(f)) != EOF;) text += static_cast<char>(c);
        dos::fclose(f);
        return text;
    }
    // Writes a whole file, then waits as a program does after a save, so that the file
    // has taken its name on the host.
    static bool dos_write(const char* path, const std::string& bytes, const char* mode = "wb") {
        dos::File* f = dos::fopen(path, mode);
        if (!f) return false;
        bool ok = dos::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = dos::fclose(f) == 0 && ok;
        dos::settle_files();
        return ok;
    }
    static std::string cwd_of(int drive) {
        char buffer[128];
        return dos::current_directory(drive, buffer, sizeof buffer) ? std::string(buffer) : "<fail>";
    }
};
