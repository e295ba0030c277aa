// The fatal consistency report every module uses: leaves graphics mode, prints
// "Internal Error: <module> line <n>" on standard output and exits with code 1.
#pragma once

[[noreturn]] void InternalError(const char* module, int line);
