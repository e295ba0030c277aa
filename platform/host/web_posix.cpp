// Calls the browser build's C library lacks. In a page the only ports are files, which
// never wait, so poll() with the time in milliseconds (rounded up) stands in for
// ppoll(); and a page has one process, so there are no workers to give memory files.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

extern "C" int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t*) {
    const int ms = timeout ? static_cast<int>(timeout->tv_sec * 1000 + (timeout->tv_nsec + 999999) / 1000000) : -1;
    return poll(fds, count, ms);
}

extern "C" int memfd_create(const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
