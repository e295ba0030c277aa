// A file a program writes while no file of its may grow (a file-size limit of 0): the
// name is a pipe whose bytes the test takes, and writes to a pipe know no such limit.
// Once the run is over, keep() puts them into a plain file of that name.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

class CaughtFile {
public:
    explicit CaughtFile(std::string path) : path_(std::move(path)) {
        ::mkfifo(path_.c_str(), 0666);
        reader_ = std::thread([this] {
            const int fd = ::open(path_.c_str(), O_RDONLY);
            if (fd < 0) return;
            char block[65536];
            for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) bytes_.append(block, static_cast<std::size_t>(n));
            ::close(fd);
            done_ = true;
        });
    }
    ~CaughtFile() { keep(); }
    CaughtFile(const CaughtFile&) = delete;
    CaughtFile& operator=(const CaughtFile&) = delete;

    // Ends the catch (a writer that never came is stood in for) and leaves the bytes
    // under the name as a plain file.
    void keep() {
        if (!reader_.joinable()) return;
        while (!done_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        reader_.join();
        ::unlink(path_.c_str());
        std::ofstream(path_, std::ios::binary) << bytes_;
    }

private:
    std::string path_, bytes_;
    std::atomic<bool> done_ = false;
    std::thread reader_;
};
