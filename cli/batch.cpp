#include "cli/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/files.h"
#include "cli/machine.h"

namespace {

// Shared by the workers through anonymous shared memory: the next job to take.
struct Queue {
    std::atomic<uint32_t> next;
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

struct Worker {
    pid_t pid = -1;
    int results = -1;  // read end of the worker's report pipe
    int capture = -1;  // what the worker printed (standard output and error)
    int current = -1;  // the job it reported starting and has not finished
    std::string pending;  // a report line not yet complete
};

// A report: "S index" when a job starts, "D index fault" when it ends ("" = done).
void report(int fd, const std::string& line) {
    const std::string l = line + "\n";
    // Below PIPE_BUF, so a report is written in one piece.
    const std::size_t n = std::min<std::size_t>(l.size(), 1000);
    if (::write(fd, l.data(), n) < 0) std::_Exit(1);
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s.substr(0, 900);
}

// A closed pipe or a file-size limit is a write that fails, reported for its file, not
// a signal that ends the run.
void ignoreWriteSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

[[noreturn]] void workerMain(const std::vector<Job>& jobs, const RunSettings& run, Queue* queue, int results,
                             int capture, int stdoutFd, const char* argv0, bool workFolder) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    ignoreWriteSignals();
    const std::string machineFault = startMachine(argv0, workFolder);
    for (;;) {
        const uint32_t i = queue->next.fetch_add(1);
        if (i >= jobs.size()) break;
        report(results, "S " + std::to_string(i));
        if (ftruncate(capture, 0) == 0) lseek(capture, 0, SEEK_SET);
        std::string warning;
        const std::string fault = machineFault.empty() ? runJob(jobs[i], run, stdoutFd, nullptr, &warning) : machineFault;
        if (!warning.empty()) report(results, "W " + std::to_string(i) + " " + oneLine(warning));
        report(results, "D " + std::to_string(i) + " " + oneLine(fault));
        // A machine whose memory a conversion damaged converts nothing more: a fresh
        // worker takes the rest.
        if (machineDamaged()) std::_Exit(3);
    }
    stopMachine();
    std::fflush(nullptr);
    std::exit(0);
}

// What a worker prints, kept in memory: no file on the disk for each worker.
int captureFile() {
    if (const int fd = memfd_create("tessarix-worker-output", MFD_CLOEXEC); fd >= 0) return fd;
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessarix-out-XXXXXX";
    std::vector<char> n(name.begin(), name.end());
    n.push_back('\0');
    const int fd = mkstemp(n.data());
    if (fd >= 0) unlink(n.data());
    return fd;
}

// The first line the worker printed, for a worker that ended inside a job.
std::string capturedLine(int fd) {
    char text[512] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string s = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : "";
    while (!s.empty() && (s[0] == '\n' || s[0] == '\r')) s.erase(0, 1);
    const std::size_t end = s.find_first_of("\r\n");
    return end == std::string::npos ? s : s.substr(0, end);
}

std::string inputName(const Job& j) { return j.input == "-" ? "standard input" : j.input; }

// One line for a job's fault (none for a closed pipe); the exit code it asks for.
int reportFault(const Job& j, const std::string& fault) {
    if (fault.empty()) return 0;
    if (fault[0] == quiet_fault_mark) return 1;
    const bool usage = fault[0] == usage_fault_mark;
    std::fprintf(stderr, "tessarix: %s: %s\n", inputName(j).c_str(), fault.c_str() + (usage ? 1 : 0));
    return usage ? 2 : 1;
}

// The workers, for a signal that stops the run: it goes on to each of them, which
// remove their work folders, and the run ends when they have.
constexpr int most_workers = 1024;
volatile sig_atomic_t workerCount = 0;
pid_t workerPids[most_workers];
pid_t batchPid = 0;

void onBatchStop(int signal) {
    if (getpid() == batchPid) {
        for (sig_atomic_t i = 0; i < workerCount; ++i)
            if (workerPids[i] > 0) kill(workerPids[i], signal);
        for (sig_atomic_t i = 0; i < workerCount; ++i)
            if (workerPids[i] > 0) waitpid(workerPids[i], nullptr, 0);
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

class Progress {
public:
    Progress(bool shown, std::size_t total) : shown_(shown), total_(total) {}
    void draw(std::size_t done) {
        if (!shown_) return;
        constexpr int bar = 30;
        const int full = static_cast<int>(done * bar / (total_ ? total_ : 1));
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(static_cast<std::size_t>(full), '#').c_str(),
                     std::string(static_cast<std::size_t>(bar - full), '.').c_str(), done, total_);
        std::fflush(stderr);
    }
    void clear() {
        if (shown_) std::fputs("\r\033[K", stderr);
    }
    // The line the bar leaves when the batch is over.
    void summary(std::size_t converted, std::size_t failed) {
        if (!shown_) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(stderr, "tessarix: %zu converted, %zu failed, %.1f s\n", converted, failed, seconds);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool shown_;
    std::size_t total_;
};

// A single file is converted in this process, which saves starting a worker; what the
// engine might print (an internal error) goes to standard error, and a run that ends
// inside the job still names the file.
const Job* jobInProgress = nullptr;
void reportUnfinishedJob() {
    if (jobInProgress)
        std::fprintf(stderr, "tessarix: %s: the conversion stopped\n", inputName(*jobInProgress).c_str());
}

int runHere(const Job& job, const RunSettings& run, const char* argv0) {
    if (!job.refused.empty()) return reportFault(job, job.refused);
    std::fflush(stdout);
    const int stdoutFd = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    ignoreWriteSignals();
    jobInProgress = &job;
    std::atexit(reportUnfinishedJob);
    // The input first: a picture that needs no work folder spares making one.
    FileBytes input;
    std::string fault = readWholeFile(job.input, input);
    if (fault.empty()) fault = startMachine(argv0, needsWorkFolder(run, &input));
    std::string warning;
    if (fault.empty()) fault = runJob(job, run, stdoutFd, &input, &warning);
    jobInProgress = nullptr;
    stopMachine();
    ::close(stdoutFd);
    if (!warning.empty()) std::fprintf(stderr, "tessarix: warning: %s\n", warning.c_str());
    return reportFault(job, fault);
}

}  // namespace

bool jobsNeedWorkFolder(const std::vector<Job>& jobs, const RunSettings& run) {
    const FileBytes plain = FileBytes::copyOf({0});
    if (needsWorkFolder(run, &plain)) return true;
    for (const Job& j : jobs) {
        if (j.input == "-") return true;
        // Only a file is looked into: a pipe would wait for its writer here, and lose
        // the byte read for the worker that reads it.
        const int fd = ::open(j.input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st{};
        if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            return true;
        }
        uint8_t first = 0;
        const bool read = fd >= 0 && ::read(fd, &first, 1) == 1;
        if (fd >= 0) ::close(fd);
        const FileBytes start = FileBytes::copyOf({first});
        if (read && needsWorkFolder(run, &start)) return true;
    }
    return false;
}

int runBatch(const std::vector<Job>& jobs, const RunSettings& run, int workers, bool progressShown, const char* argv0) {
    if (jobs.size() == 1) return runHere(jobs[0], run, argv0);
    auto* queue = static_cast<Queue*>(mmap(nullptr, sizeof(Queue), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (queue == MAP_FAILED) {
        std::fprintf(stderr, "tessarix: cannot share memory with the workers: %s\n", std::strerror(errno));
        return 1;
    }
    new (queue) Queue{};
    std::vector<bool> finished(jobs.size(), false);
    std::size_t done = 0, failed = 0;
    int exitCode = 0;
    std::set<std::string> warned;
    Progress progress(progressShown, jobs.size());
    auto fail = [&](std::size_t i, const std::string& fault) {
        progress.clear();
        exitCode = std::max(exitCode, reportFault(jobs[i], fault));
        ++failed;
    };
    batchPid = getpid();
    struct sigaction stop{};
    stop.sa_handler = onBatchStop;
    sigfillset(&stop.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);

    const bool workFolder = jobsNeedWorkFolder(jobs, run);
    std::vector<Worker> live;
    auto spawn = [&]() -> bool {
        int pipeEnds[2];
        const int capture = captureFile();
        if (capture < 0 || pipe(pipeEnds) != 0) return false;
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::close(pipeEnds[0]);
            for (const Worker& w : live) ::close(w.results), ::close(w.capture);
            const int stdoutFd = dup(STDOUT_FILENO);
            dup2(capture, STDOUT_FILENO);
            dup2(capture, STDERR_FILENO);
            workerMain(jobs, run, queue, pipeEnds[1], capture, stdoutFd, argv0, workFolder);
        }
        ::close(pipeEnds[1]);
        // The pid first, then the count: the signal handler sees only whole entries.
        sig_atomic_t slot = 0;
        while (slot < workerCount && workerPids[slot] > 0) ++slot;
        if (slot < most_workers) {
            workerPids[slot] = pid;
            if (slot == workerCount) workerCount = slot + 1;
        }
        Worker w;
        w.pid = pid;
        w.results = pipeEnds[0];
        w.capture = capture;
        live.push_back(w);
        return true;
    };
    for (int i = 0; i < workers && static_cast<std::size_t>(i) < jobs.size(); ++i)
        if (!spawn()) break;
    if (live.empty()) {
        std::fprintf(stderr, "tessarix: cannot start a worker process: %s\n", std::strerror(errno));
        return 1;
    }
    progress.draw(0);

    while (!live.empty()) {
        std::vector<pollfd> fds;
        for (const Worker& w : live) fds.push_back({w.results, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = live.size(); k-- > 0;) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = live[k];
            char buffer[4096];
            const ssize_t n = ::read(w.results, buffer, sizeof buffer);
            if (n > 0) {
                w.pending.append(buffer, static_cast<std::size_t>(n));
                std::size_t nl;
                while ((nl = w.pending.find('\n')) != std::string::npos) {
                    const std::string line = w.pending.substr(0, nl);
                    w.pending.erase(0, nl + 1);
                    const std::size_t index = std::strtoul(line.c_str() + 2, nullptr, 10);
                    if (index >= jobs.size()) continue;
                    const std::size_t space = line.find(' ', 2);
                    if (line[0] == 'S') {
                        w.current = static_cast<int>(index);
                        continue;
                    }
                    if (line[0] == 'W') {
                        // The same warning for every file of a batch is said once.
                        const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
                        if (warned.insert(text).second) {
                            progress.clear();
                            std::fprintf(stderr, "tessarix: warning: %s\n", text.c_str());
                            progress.draw(done);
                        }
                        continue;
                    }
                    const std::string fault = space == std::string::npos ? "" : line.substr(space + 1);
                    if (!fault.empty()) fail(index, fault);
                    finished[index] = true;
                    w.current = -1;
                    progress.draw(++done);
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The worker has gone: when it ended inside a job, that job failed.
            int status = 0;
            waitpid(w.pid, &status, 0);
            for (sig_atomic_t i = 0; i < workerCount; ++i)
                if (workerPids[i] == w.pid) workerPids[i] = 0;
            const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (w.current >= 0 && !finished[static_cast<std::size_t>(w.current)]) {
                std::string why = capturedLine(w.capture);
                if (why.empty())
                    why = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit code " + std::to_string(WEXITSTATUS(status));
                fail(static_cast<std::size_t>(w.current), "the conversion stopped: " + why);
                finished[static_cast<std::size_t>(w.current)] = true;
                progress.draw(++done);
            }
            ::close(w.results);
            ::close(w.capture);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            // The others go on; a worker that ended early is replaced while files are left.
            if (!clean && queue->next.load() < jobs.size()) spawn();
        }
    }
    progress.clear();
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (!finished[i]) fail(i, "not converted: no worker was left to take it");
    progress.summary(jobs.size() - failed, failed);
    munmap(queue, sizeof(Queue));
    return exitCode;
}
