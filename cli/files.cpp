#include "cli/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "cli/fault_marks.h"

namespace {

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22  // Linux's number; the browser's C library lacks the name
#endif
constexpr std::size_t max_input_bytes = std::size_t{1} << 30;     // of a stream, read into memory
constexpr uint64_t max_mapped_bytes = uint64_t{64} << 30;          // of a file
constexpr std::size_t populated_bytes = std::size_t{8} << 20;      // faulted in at once
constexpr std::size_t first_bytes = std::size_t{1} << 20;          // of a larger file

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

// From a pipe or a terminal: into address space reserved for the largest input, whose
// pages become memory only as bytes arrive. Nothing is copied, and a stream that never
// ends stops at the limit having taken no more than the limit.
std::string readStream(int fd, FileBytes& out) {
    constexpr std::size_t reserved = max_input_bytes + 65536;
    void* block = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) return "not enough memory to read the file";
    std::shared_ptr<const void> owner(block, [](const void* p) { munmap(const_cast<void*>(p), reserved); });
    auto* bytes = static_cast<uint8_t*>(block);
    std::size_t size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes + size, std::min<std::size_t>(reserved - size, std::size_t{1} << 20));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure("cannot read");
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        if (size > max_input_bytes) return "the file is larger than 1 GiB";
    }
    out.bytes = bytes;
    out.count = size;
    out.owner = std::move(owner);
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
    // A mapped file costs no memory: the readers read only as far as the picture goes,
    // so a file may be any size. Its first pages come in at once, the rest as read.
    if (static_cast<uint64_t>(st.st_size) > max_mapped_bytes) return "the file is larger than 64 GiB";
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (size <= populated_bytes ? MAP_POPULATE : 0), fd, 0);
    if (map == MAP_FAILED) return readStream(fd, out);
    // A larger one is read ahead into the page cache, but becomes the process's memory
    // only as far as it is read: a reader going band by band keeps a band of it.
    if (size > populated_bytes) {
        static_cast<void>(madvise(map, first_bytes, MADV_POPULATE_READ));
        static_cast<void>(madvise(map, size, MADV_WILLNEED));
    }
    static std::string name;
    name = standardInput ? "standard input" : path;
    mappedFileName = name.c_str();
    struct sigaction lost{};
    lost.sa_handler = onLostPage;
    sigaction(SIGBUS, &lost, nullptr);
    out.bytes = static_cast<const uint8_t*>(map);
    out.count = size;
    out.mapped = true;
    out.owner = std::shared_ptr<const void>(map, [size](const void* p) { munmap(const_cast<void*>(p), size); });
    return "";
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

std::string OutputFile::fault(int error) const { return "cannot write " + path_ + ": " + std::strerror(error); }

namespace {

// The file a path leads to through its symbolic links (which may not exist yet: a link
// to a file still to be made). `stdoutOnTheWay`: one of the links on the way is a name
// of standard output.
std::string followLinks(std::string path, bool* stdoutOnTheWay = nullptr) {
    const std::string self = "/proc/" + std::to_string(getpid()) + "/fd/1";
    for (int hop = 0; hop < 40; ++hop) {
        if (stdoutOnTheWay && (path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1" || path == self))
            *stdoutOnTheWay = true;
        struct stat st{};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        const std::string to(target.data(), static_cast<std::size_t>(n));
        const std::size_t slash = path.find_last_of('/');
        path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return path;
}

// A reader that closed its pipe wants nothing more: no fault to report.
std::string quietWhenClosed(int error, const std::string& fault) {
    return error == EPIPE ? std::string(1, quiet_fault_mark) : fault;
}

}  // namespace

std::string OutputFile::open() {
    if (path_ == "-") return "";
    // Standard output by another name (/dev/stdout), whatever it is: this process keeps
    // it under another descriptor, since its own output goes to standard error.
    bool isStdout = false;
    followLinks(path_, &isStdout);
    if (isStdout) {
        fd_ = fcntl(stdoutFd_, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) return fault(errno);
        direct_ = true;
        return "";
    }
    // A device or a pipe (a FIFO, /dev/null) is written as it is: it stays what it was.
    struct stat st{};
    if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return fault(errno);
        direct_ = true;
        return "";
    }
    target_ = followLinks(path_);
    const std::size_t slash = target_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    // A file without a name first, given its name when complete: one change of the
    // folder, where a batch's workers would otherwise queue twice for each file.
    // It is named through /proc, which must be there.
    static const bool linkable = access("/proc/self/fd", X_OK) == 0;
    if (linkable) fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        unnamed_ = true;
        return "";
    }
    // No unnamed files here: a hidden temporary file, renamed when complete.
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string pattern = folder + (folder.back() == '/' ? "" : "/") + "." + name + ".tessarix-XXXXXX";
    std::vector<char> t(pattern.begin(), pattern.end());
    t.push_back('\0');
    fd_ = mkstemp(t.data());
    if (fd_ < 0) return fault(errno);
    temp_ = t.data();
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd_, 0666 & ~mask) != 0) return fault(errno);
    return "";
}

// libpng hands over a file in pieces of a few bytes to a few kilobytes: they are
// gathered into blocks of this size before they are written.
constexpr std::size_t output_block_bytes = 32768;

void OutputFile::write(const uint8_t* data, std::size_t n) {
    if (!holdsAll() && held_.size() + n > output_block_bytes) flush();
    if (!holdsAll() && n >= output_block_bytes) {
        if (fd_ >= 0 && !writeError_ && !writeAll(fd_, data, n)) writeError_ = errno;
        return;
    }
    if (held_.capacity() == 0 && !holdsAll()) held_.reserve(output_block_bytes);
    held_.insert(held_.end(), data, data + n);
}

void OutputFile::flush() {
    if (fd_ >= 0 && !writeError_ && !held_.empty() && !writeAll(fd_, held_.data(), held_.size())) writeError_ = errno;
    held_.clear();
}

std::string OutputFile::commit() {
    if (path_ == "-") {
        if (writeAll(stdoutFd_, held_.data(), held_.size())) return "";
        const int error = errno;
        return quietWhenClosed(error, failure("cannot write to standard output"));
    }
    if (fd_ < 0) return fault(EBADF);
    if (direct_) {
        const bool written = writeAll(fd_, held_.data(), held_.size());
        const int error = errno;
        const std::string f = written ? "" : quietWhenClosed(error, fault(error));
        ::close(fd_);
        fd_ = -1;
        return f;
    }
    flush();
    if (writeError_) return fault(writeError_);
    if (!unnamed_) {
        const bool closed = ::close(fd_) == 0;
        const int error = errno;
        fd_ = -1;
        if (!closed) return fault(error);
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) return fault(errno);
        temp_.clear();
        return "";
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const std::size_t slash = target_.find_last_of('/');
    const std::string hidden = (slash == std::string::npos ? "." + target_ : target_.substr(0, slash + 1) + "." + target_.substr(slash + 1)) +
                               ".tessarix-" + std::to_string(getpid()) + "-";
#ifdef RENAME_EXCHANGE
    // Over an older file: the new one is named beside it and the two names are exchanged
    // in one step, so that whenever the process is killed the name holds the older file
    // or the new one. (An exchange is no rename over a file: ext4 does not write the new
    // blocks out there and then.)
    if (struct stat old{}; lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        const std::string beside = hidden + "new";
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, beside.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const bool exchanged = renameat2(AT_FDCWD, beside.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0;
            const int e = errno;
            ::unlink(beside.c_str());  // after the exchange, the older file
            if (exchanged) return "";
            // A file system without exchanges, or the older file gone meanwhile: as below.
            if (e != EINVAL && e != ENOSYS && e != ENOENT) return fault(e);
        }
    }
#endif
    int error = EEXIST;
    // An older file of that name steps aside under a hidden name, the new one takes the
    // name, and the old one goes. Renaming the new file over the old one would make
    // ext4 write the new file's blocks out there and then, and a batch's workers would
    // queue behind each other on the disk for it.
    for (unsigned attempt = 0; attempt < 8 && error == EEXIST; ++attempt) {
        struct stat old{};
        if (lstat(target_.c_str(), &old) != 0) {
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) return "";
            error = errno;
            continue;
        }
        if (!S_ISREG(old.st_mode)) {
            error = S_ISDIR(old.st_mode) ? EISDIR : EEXIST;
            break;
        }
        const std::string aside = hidden + std::to_string(attempt);
        if (std::rename(target_.c_str(), aside.c_str()) != 0) {
            error = errno == ENOENT ? EEXIST : errno;  // gone meanwhile: the name is free
            continue;
        }
        const bool named = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        error = named ? 0 : errno;
        // The old file goes; it comes back if the new one could not take its name,
        // unless the name was taken meanwhile.
        if (!named) static_cast<void>(::link(aside.c_str(), target_.c_str()));
        ::unlink(aside.c_str());
        if (named) return "";
    }
    return fault(error);
}

std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, int stdoutFd) {
    OutputFile out(path, stdoutFd);
    if (std::string f = out.open(); !f.empty()) return f;
    out.write(bytes.data(), bytes.size());
    return out.commit();
}

bool isDirectory(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool namesStandardOutput(const std::string& path) {
    bool found = false;
    followLinks(path, &found);
    return found;
}

bool isDeviceOrPipe(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

ReadFiles::ReadFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat st{};
        if (path != "-" && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            byId_.emplace(std::pair<uint64_t, uint64_t>(st.st_dev, st.st_ino), path);  // the first name stays
    }
}

const std::string* ReadFiles::namedBy(const std::string& path) const {
    struct stat st{};
    if (path == "-" || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const auto found = byId_.find({st.st_dev, st.st_ino});
    return found == byId_.end() ? nullptr : &found->second;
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
