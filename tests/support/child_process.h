// Work done in a child process, for tests of what a run leaves behind when it ends
// abruptly (killed, out of file size): the parent looks at the files afterwards.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

// Runs `work` in a child process and gives back its exit code (-1 when it did not exit).
template <typename Work>
int inChild(Work work) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
