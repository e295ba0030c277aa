#include "cli/machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/config.h"
#include "core/program.h"
#include "platform/dos/dos.h"
#include "platform/platform.h"
#include "setup/config_file.h"
#include "video/video_modes.h"

extern char** environ;

namespace {

std::string work;
std::string dosProgramPath;
// 0 until a switch has fully succeeded.
int adapterInUse = 0;
bool damaged = false;

// The user's own settings of the virtual PC (a script, drives, ports) have no say here.
void clearPcSettings() {
    // Names are collected first because unsetenv() changes the very array being walked.
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QMX_", 4) == 0) names.emplace_back(*e, std::strcspn(*e, "="));
    for (const std::string& n : names) unsetenv(n.c_str());
}

// The work folder's name where a signal handler can reach it without allocating.
char workPath[4096] = {};

// Only calls a signal handler may make: the folder's files, then the folder.
void removeWorkFolderNow() {
    if (!workPath[0]) return;
    const int d = ::open(workPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        for (bool removed = true; removed;) {
            removed = false;
            lseek(d, 0, SEEK_SET);
            alignas(8) char buffer[4096];
            long n = 0;
            while ((n = getdents64(d, reinterpret_cast<struct dirent*>(buffer), sizeof buffer)) > 0)
                for (long at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const struct dirent*>(buffer + at);
                    const bool dots = e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0));
                    if (!dots && unlinkat(d, e->d_name, 0) == 0) removed = true;
                    at += e->d_reclen;
                }
        }
        ::close(d);
    }
    rmdir(workPath);
    workPath[0] = 0;
}

// A run stopped from outside takes its work folder with it, then ends as the signal
// would have ended it.
void onStopSignal(int signal) {
    removeWorkFolderNow();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

std::string startMachine(const char* argv0, bool workFolderNeeded) {
    // A stop signal waits until the folder is made and the handler that removes it is
    // in place.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &before);
    struct Unblock {
        sigset_t* mask;
        ~Unblock() { sigprocmask(SIG_SETMASK, mask, nullptr); }
    } unblock{&before};
    std::string driveC;
    if (workFolderNeeded) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessarix-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data()))
            return "cannot make a work folder in " + pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno);
        driveC = work = name.data();
        if (work.size() < sizeof workPath) std::memcpy(workPath, work.c_str(), work.size() + 1);
    } else {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        driveC = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv0);
        driveC = driveC.find('/') == std::string::npos ? "." : driveC.substr(0, std::max<std::size_t>(1, driveC.rfind('/')));
    }
    clearPcSettings();
    setenv("QMX_HOST", "headless", 1);
    setenv("QMX_MOUSE", "none", 1);
    setenv("QMX_MEMORY_KB", "1024", 1);
    setenv("QMX_DRIVE_C", driveC.c_str(), 1);
    char* args[] = {const_cast<char*>(argv0), nullptr};
    platform::start(1, args);
    // A command stops at Ctrl-C, unlike the workshop, which ignores it.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    if (workPath[0]) {
        struct sigaction stop{};
        stop.sa_handler = onStopSignal;
        sigfillset(&stop.sa_mask);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);
    }
    dosProgramPath = dos::program_argv0();
    programPath = dosProgramPath.c_str();
    setConfigDefaults(config);
    config.useMouse = 0;
    config.sound = 0;
    noMouse = 1;
    return "";
}

void stopMachine() {
    close_video();
    if (work.empty()) return;
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &before);
    removeWorkFolderNow();
    work.clear();
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

const std::string& workFolder() { return work; }

bool machineDamaged() { return damaged; }
// Nothing clears the mark; it lasts as long as the process.
void markMachineDamaged() { damaged = true; }

std::string enterMode(int mode, int adapter) {
    config.videoMode = static_cast<uint16_t>(mode);
    if (adapter != adapterInUse) {
        // Another card: the graphics system starts again on it, as with the adapter
        // switches of the workshop's command line.
        close_video();
        forcedAdapter = adapter;
        // Stays 0 if a step below fails, so the old adapter is not taken for the running one.
        adapterInUse = 0;
        if (!check_video_adapter()) return "the graphics system could not be started";
        int driver = 0, driverMode = 0;
        if (!mode_driver(mode, &driver, &driverMode)) return "the video mode cannot be shown";
        set_configured_mode();
        adapterInUse = adapter;
        return "";
    }
    int driver = 0, driverMode = 0;
    if (!mode_driver(mode, &driver, &driverMode)) return "the video mode cannot be shown";
    set_video_mode(driver, driverMode, nullptr);
    return "";
}
