/*
 * Starts a command as a child process and collects its two output streams and exit code. The other
 * functions prepare what such a run needs: the program's path or a runnable copy, a key script, or
 * an argument list wrapped in a shell. Input is written in full before output is read, and the
 * child is reaped only after both output pipes have ended.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <csignal>
#include <cstring>

extern char** environ;

std::string program_file() { return QMX_PROGRAM_FILE; }

void copy_program_to(const std::string& path) {
    namespace fs = std::filesystem;
    fs::copy_file(program_file(), path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

std::string program_script(const std::string& rest) { return "key Space\n" + rest; }

std::vector<std::string> under_file_size_limit(int blocks, const std::vector<std::string>& argv) {
    // The last "sh" fills $0, so "$@" is exactly argv; exec lets the command replace the shell, so
    // its exit status is reported directly.
    std::vector<std::string> shell = {"/bin/sh", "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$@\"", "sh"};
    shell.insert(shell.end(), argv.begin(), argv.end());
    return shell;
}

ProgramRun run_program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                       const std::string& cwd, const std::string& input) {
    int out_pipe[2], err_pipe[2], in_pipe[2];
    if (pipe(out_pipe) || pipe(err_pipe) || pipe(in_pipe)) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        // Set before the loop so that an entry in env wins.
        if (!env.count("QMX_HOST")) setenv("QMX_HOST", "headless", 1);
        for (const auto& [name, value] : env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        // 126 marks a failed chdir, 127 a failed execve. A relative argv[0] is resolved in cwd,
        // with no PATH search.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execve(args[0], args.data(), environ);
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    // The child may not read its input at all; a closed pipe must not kill the test.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty()) {
        ssize_t written = write(in_pipe[1], input.data(), input.size());
        (void)written;
    }
    close(in_pipe[1]);
    ProgramRun run;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_count = 2;
    // Draining both pipes together keeps the child from blocking on a full one.
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                // poll ignores negative descriptors.
                fds[i].fd = -1;
                --open_count;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by signal 9 gives 137, as in a shell.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
