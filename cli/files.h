// Reading inputs and writing outputs: whole files, standard input and output, and files
// that appear only when complete.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A file's bytes, shared by what is read out of them: mapped from a regular file (no
// copy, and its pages come in one go), read into memory from a pipe or a terminal.
struct FileBytes {
    const uint8_t* bytes = nullptr;
    std::size_t count = 0;
    std::shared_ptr<const void> owner;  // keeps `bytes` valid
    bool mapped = false;  // a read-only mapping of the file: its pages may be dropped, and come back from it

    const uint8_t* data() const { return bytes; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    uint8_t operator[](std::size_t i) const { return bytes[i]; }
    // Bytes already in memory (the first bytes of a file, a test's picture).
    static FileBytes copyOf(std::vector<uint8_t> v);
};

// The whole file ("-": standard input); "" or the fault.
std::string readWholeFile(const std::string& path, FileBytes& out);

// A file that appears only when complete: written without a name (or under a hidden
// temporary one) beside `path` and given its name by commit(); until then, or when the
// object goes without a commit, nothing of it can be seen. A symbolic link's target is
// replaced the same way, the link kept. "-" is standard output (`stdoutFd`), and a
// device or a named pipe is written straight: they get the bytes only at commit(), all
// at once.
class OutputFile {
public:
    OutputFile(std::string path, int stdoutFd) : path_(std::move(path)), stdoutFd_(stdoutFd) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // "" or the fault.
    std::string open();
    // Appends; a failure is kept for commit() to report.
    void write(const uint8_t* data, std::size_t n);
    // Names the file; "" or the fault (the file is then gone).
    std::string commit();

private:
    std::string fault(int error) const;
    void flush();
    bool holdsAll() const { return path_ == "-" || direct_; }
    std::string path_;
    std::string target_;        // the file to replace: path_ with its links followed
    bool direct_ = false;       // a device or a pipe, written through fd_
    int stdoutFd_;
    int fd_ = -1;
    bool unnamed_ = false;      // O_TMPFILE: named by a link
    std::string temp_;          // otherwise its temporary name
    int writeError_ = 0;
    std::vector<uint8_t> held_;  // standard output's bytes, or those not yet written
};

// The whole file at once, as an OutputFile; "" or the fault.
std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, int stdoutFd);

bool isDirectory(const std::string& path);
// Whether the path names an existing device, pipe or socket (through its links).
bool isDeviceOrPipe(const std::string& path);
// Whether the path is standard output by another name (/dev/stdout, or a link to it).
bool namesStandardOutput(const std::string& path);
// The files a run reads, known by their identity on the disk, so that each output is
// checked against all of them with one look at the output.
class ReadFiles {
public:
    explicit ReadFiles(const std::vector<std::string>& paths);  // "-" is left out
    // The first of them that the path names (through links, hard or symbolic), or null.
    const std::string* namedBy(const std::string& path) const;

private:
    std::map<std::pair<uint64_t, uint64_t>, std::string> byId_;  // device, inode
};
// Makes the folder and the ones above it; "" or the fault.
std::string makeFolder(const std::string& path);
// "a/b/name.png" -> "name"; "-" -> "stdin".
std::string stemOf(const std::string& path);
