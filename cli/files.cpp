#include "cli/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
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

FileBytes FileBytes::copyOf(std::vector<uint8_t> v) {
    auto held = std::make_shared<const std::vector<uint8_t>>(std::move(v));
    FileBytes f;
    f.bytes = held->data();
    f.count = held->size();
    f.owner = std::move(held);
    return f;
}

namespace {

// A file that shrinks while it is mapped faults on the pages it lost: the process
// ends with one line saying so, as for any other fault of the input.
const char* mappedFileName = nullptr;
void onLostPage(int) {
    const char* name = mappedFileName ? mappedFileName : "the input";
    const char intro[] = "tessarix: ", outro[] = ": the file changed while it was read\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, intro, sizeof intro - 1);
    n = ::write(STDERR_FILENO, name, std::strlen(name));
    n = ::write(STDERR_FILENO, outro, sizeof outro - 1);
    _exit(1);
}

// From a pipe or a terminal: into a block that grows, never filled in advance.
std::string readStream(int fd, FileBytes& out) {
    std::unique_ptr<uint8_t, decltype(&std::free)> block(nullptr, &std::free);
    std::size_t capacity = 0, size = 0;
    for (;;) {
        if (capacity - size < 65536) {
            capacity = std::max<std::size_t>(capacity * 2, std::size_t{1} << 18);
            auto* grown = static_cast<uint8_t*>(std::realloc(block.get(), capacity));
            if (!grown) return "not enough memory to read the file";
            static_cast<void>(block.release());
            block.reset(grown);
        }
        const ssize_t n = ::read(fd, block.get() + size, capacity - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure("cannot read");
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        if (size > max_input_bytes) return "the file is larger than 1 GiB";
    }
    out.bytes = block.get();
    out.count = size;
    out.owner = std::shared_ptr<const void>(block.release(), [](const void* p) { std::free(const_cast<void*>(p)); });
    return "";
}

}  // namespace

std::string readWholeFile(const std::string& path, FileBytes& out) {
    out = FileBytes{};
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open");
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, !standardInput};
    struct stat st{};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return "is a folder, not a picture";
    if (!S_ISREG(st.st_mode) || st.st_size <= 0) return readStream(fd, out);
    if (static_cast<uint64_t>(st.st_size) > max_input_bytes) return "the file is larger than 1 GiB";
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) return readStream(fd, out);
    static std::string name;
    name = standardInput ? "standard input" : path;
    mappedFileName = name.c_str();
    struct sigaction lost{};
    lost.sa_handler = onLostPage;
    sigaction(SIGBUS, &lost, nullptr);
    out.bytes = static_cast<const uint8_t*>(map);
    out.count = size;
    out.owner = std::shared_ptr<const void>(map, [size](const void* p) { munmap(const_cast<void*>(p), size); });
    return "";
}

std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, int stdoutFd) {
    if (path == "-") return writeAll(stdoutFd, bytes.data(), bytes.size()) ? "" : failure("cannot write to standard output");
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // A file without a name first, given its name when complete: one change of the
    // folder, where a batch's workers would otherwise queue twice for each file.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string hidden = folder + (folder.back() == '/' ? "" : "/") + "." + name + ".tessarix-";
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        const bool written = writeAll(unnamed, bytes.data(), bytes.size());
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
        bool named = false;
        int saved = written ? 0 : errno;
        // An older file of that name steps aside under a hidden name, the new one takes
        // the name, and the old one goes. Renaming the new file over the old one would
        // make ext4 write the new file's blocks out there and then, and a batch's
        // workers would queue behind each other on the disk for it.
        for (unsigned attempt = 0; written && attempt < 8; ++attempt) {
            named = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
            saved = errno;
            if (named || saved != EEXIST) break;
            struct stat old{};
            if (lstat(path.c_str(), &old) != 0) continue;  // gone meanwhile
            if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) break;
            const std::string aside = hidden + std::to_string(getpid()) + "-" + std::to_string(attempt);
            if (std::rename(path.c_str(), aside.c_str()) != 0) {
                saved = errno;
                if (saved == ENOENT) continue;
                break;
            }
            named = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
            saved = errno;
            if (named) {
                ::unlink(aside.c_str());
                break;
            }
            // The old file goes back, unless the name was taken meanwhile.
            static_cast<void>(::link(aside.c_str(), path.c_str()));
            ::unlink(aside.c_str());
            if (saved != EEXIST) break;
        }
        ::close(unnamed);
        if (named) return "";
        if (!written) return "cannot write " + path + ": " + std::strerror(saved);
    }
    // No unnamed files or no links from them here: a named temporary file, renamed.
    std::string temp = hidden + "XXXXXX";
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
