// Faults of a job are lines for its file; these first characters mark the two that are
// not: a usage error (the run ends with exit code 2) and a pipe closed by its reader
// (the run ends without a word). The mark itself is never shown.
#pragma once

constexpr char usage_fault_mark = '\x01';
constexpr char quiet_fault_mark = '\x02';
