// Starting the program file (or another command) with settings, for tests of what a
// user sees on standard output, on snapshots and in the exit code.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProgramRun {
    int exit_code = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `argv` (argv[0] is the executable's host path) in `cwd` with the environment
// of the test plus `env` (a value of "" removes a variable), and `input` on standard
// input. QMX_HOST defaults to headless unless `env` names it.
ProgramRun run_program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                       const std::string& cwd = ".", const std::string& input = "");

// `argv` run under a host file-size limit of `blocks` blocks of 512 bytes, as after the
// shell's "ulimit -f" (the limit's signal left as the test process has it).
std::vector<std::string> under_file_size_limit(int blocks, const std::vector<std::string>& argv);

// The program file as built.
std::string program_file();
// A copy of the program file at `path` (a folder of its own for drive C:), runnable
// by its owner.
void copy_program_to(const std::string& path);

// An input script that drives the program from its start: the key that closes the
// opening box comes first, then `rest`, which starts at help text 6.
std::string program_script(const std::string& rest);
