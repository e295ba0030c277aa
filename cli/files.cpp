#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t max_input_bytes = std::size_t{1} << 30;

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool writeAll(int fd, const uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

std::string readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open");
    struct stat st{};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!standardInput) ::close(fd);
        return "is a folder, not a picture";
    }
    out.clear();
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) <= max_input_bytes) out.reserve(static_cast<std::size_t>(st.st_size));
    uint8_t block[65536];
    std::string fault;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fault = failure("cannot read");
            break;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > max_input_bytes) {
            fault = "the file is larger than 1 GiB";
            break;
        }
        out.insert(out.end(), block, block + n);
    }
    if (!standardInput) ::close(fd);
    return fault;
}

std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, int stdoutFd) {
    if (path == "-") return writeAll(stdoutFd, bytes.data(), bytes.size()) ? "" : failure("cannot write to standard output");
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // A file without a name first, given its name when complete: one change of the
    // folder, where a batch's workers would otherwise queue twice for each file.
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        const bool written = writeAll(unnamed, bytes.data(), bytes.size());
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
        const bool named = written && linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        const int saved = errno;
        ::close(unnamed);
        if (named) return "";
        if (!written) return "cannot write " + path + ": " + std::strerror(saved);
        // The name is taken (an older file is replaced below) or links are not offered.
    }
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + (folder.back() == '/' ? "" : "/") + "." + name + ".tessarix-XXXXXX";
    std::vector<char> t(temp.begin(), temp.end());
    t.push_back('\0');
    const int fd = mkstemp(t.data());
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    temp = t.data();
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes.data(), bytes.size());
    const int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return "";
    const std::string fault = "cannot write " + path + ": " + std::strerror(ok ? errno : saved);
    ::unlink(temp.c_str());
    return fault;
}

bool isDirectory(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string makeFolder(const std::string& path) {
    if (path.empty() || isDirectory(path)) return "";
    const std::size_t slash = path.find_last_of('/', path.size() >= 2 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0)
        if (std::string fault = makeFolder(path.substr(0, slash)); !fault.empty()) return fault;
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return "cannot make the folder " + path + ": " + std::strerror(errno);
    return "";
}

std::string stemOf(const std::string& path) {
    if (path == "-") return "stdin";
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? "picture" : name;
}
